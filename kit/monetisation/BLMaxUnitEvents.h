#pragma once
#include "hosted/MediationRecords.h"

namespace Brightloop {

class BLMediationAdAbstract;

// Subscribes a unit to the mediation SDK's events of its format and relays those of its own id:
// loaded (with the "MaxAdLoadingTime" event), displayed, hidden, clicked, revenue paid and the two
// failures. Full-screen units take all of them; banners and rectangles only loaded, clicked, revenue
// paid and load failed.
class BLMaxUnitEvents {
public:
    static void Subscribe(BLMediationAdAbstract* unit, vb::hosted::AdFormat format, bool fullScreen);
};

}  // namespace Brightloop
