#pragma once
#include "kit/consent/BLATTCallbacks.h"
#include "kit/consent/BLATTSettings.h"
#include "kit/consent/BLConsentManagerBase.h"
#include "kit/core/BLModuleAbstract.h"

namespace Brightloop {

// The tracking-authorisation step of the consent flow. Its implementations answer for the platform;
// without a tracking permission (this desktop build answers as Android) the player is compliant.
class BLATTManager : public BLModuleAbstract<BLATTManager, BLATTCallbacks, BLATTSettings, BLConsentManagerBase> {
public:
    bool isATTCompliant = true;

    // Raises Show; an exception is logged at critical level.
    void ShowATT();

    BLModule* Parent() const override;
    std::string EventName() const override { return "ATT"; }
    std::string RemoteConfigKey() const override { return "BLATT"; }

protected:
    void InitializeModule() override { InitializationComplete(true); }
};

}  // namespace Brightloop
