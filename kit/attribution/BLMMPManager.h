#pragma once
#include <string>

#include "kit/attribution/BLMMPCallbacks.h"
#include "kit/attribution/BLMMPSettings.h"
#include "kit/core/BLModuleAbstract.h"

namespace Brightloop {

// The kit module that groups the attribution modules; it starts once consent has been given or
// refused, and its children start with it.
class BLMMPManager : public BLModuleAbstract<BLMMPManager, BLMMPCallbacks, BLMMPSettings> {
public:
    // The kit core when there is one: a listener added where no kit runs must not start one.
    BLModule* Parent() const override;
    std::string EventName() const override { return "MMP"; }
    std::string RemoteConfigKey() const override { return "BLMMP"; }

protected:
    void InitializeCallbacks() override;
    void InitializeModule() override { InitializationComplete(true); }
    void ClearInitialization() override;

private:
    int _consentSubscription = 0;
};

}  // namespace Brightloop
