#pragma once
#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// The settings asset of the screen-measured in-game network.
class BLGadsmeSettings : public BLModuleSettingsAbstract<BLGadsmeSettings> {
public:
    static constexpr const char* NAME = "BLGadsmeSettings";
    static constexpr const char* PATH = "Brightloop/BLGadsmeSettings";
};

}  // namespace Brightloop
