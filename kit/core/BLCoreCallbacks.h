#pragma once
#include "engine/core/Event.h"
#include "kit/core/BLModuleCallbacks.h"
#include "kit/core/tools/Uri.h"

namespace Brightloop {

// The kit core's events: advertisements switched off or back on, and deep links of the kit's scheme.
class BLCoreCallbacks : public BLModuleCallbacks {
public:
    vb::Event<> OnAdsRemoved;
    vb::Event<> OnAdsRestored;
    vb::Event<const Uri&> BLDeeplinkActivated;

    void TriggerBLDeeplinkActivated(const Uri& uri) { BLDeeplinkActivated.Invoke(uri); }
    // The deep-link listeners stay.
    void Clear() override {
        BLModuleCallbacks::Clear();
        OnAdsRemoved.Clear();
        OnAdsRestored.Clear();
    }
};

}  // namespace Brightloop
