#pragma once
#include "kit/consent/BLATTAbstract.h"
#include "kit/consent/BLATTCallbacks.h"
#include "kit/consent/BLDeviceATTSettings.h"
#include "kit/core/BLModuleAbstract.h"

namespace Brightloop {

// The operating system's own tracking request; nothing to display on this platform.
class BLDeviceATT : public BLModuleAbstract<BLDeviceATT, BLATTCallbacks, BLDeviceATTSettings, BLATTAbstract> {
public:
    std::string EventName() const override { return "DeviceATT"; }
    std::string RemoteConfigKey() const override { return "BLDeviceATT"; }

protected:
    BLATTCallbacks& AttCallbacks() override { return Callbacks(); }
};

}  // namespace Brightloop
