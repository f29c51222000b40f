#pragma once
#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// The settings asset of the tracking-authorisation manager.
class BLATTSettings : public BLModuleSettingsAbstract<BLATTSettings> {
public:
    static constexpr const char* NAME = "BLATTSettings";
    static constexpr const char* PATH = "Brightloop/BLATTSettings";
};

}  // namespace Brightloop
