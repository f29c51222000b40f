#pragma once
#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// The settings asset of the device's tracking authorisation.
class BLDeviceATTSettings : public BLModuleSettingsAbstract<BLDeviceATTSettings> {
public:
    static constexpr const char* NAME = "BLDeviceATTSettings";
    static constexpr const char* PATH = "Brightloop/BLDeviceATTSettings";
};

}  // namespace Brightloop
