#pragma once
#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// The settings asset of the kit's own consent popup.
class BLCustomGDPRSettings : public BLModuleSettingsAbstract<BLCustomGDPRSettings> {
public:
    static constexpr const char* NAME = "BLCustomGDPRSettings";
    static constexpr const char* PATH = "Brightloop/BLCustomGDPRSettings";
};

}  // namespace Brightloop
