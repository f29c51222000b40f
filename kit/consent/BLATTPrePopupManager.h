#pragma once
#include "kit/consent/BLATTPrePopupSettings.h"
#include "kit/consent/BLConsentManagerBase.h"
#include "kit/core/BLModuleAbstract.h"
#include "kit/core/BLModuleCallbacks.h"

namespace Brightloop {

// The explanation a game may show before the tracking request. The game adds no design, so the step
// completes as soon as it starts.
class BLATTPrePopupManager
    : public BLModuleAbstract<BLATTPrePopupManager, BLModuleCallbacks, BLATTPrePopupSettings, BLConsentManagerBase> {
public:
    BLModule* Parent() const override;
    std::string EventName() const override { return "ATTPrePopup"; }
    std::string RemoteConfigKey() const override { return "BLATTPrePopup"; }

protected:
    void InitializeModule() override { InitializationComplete(true); }
};

}  // namespace Brightloop
