#pragma once
#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// The settings asset of the GDPR manager.
class BLGDPRSettings : public BLModuleSettingsAbstract<BLGDPRSettings> {
public:
    static constexpr const char* NAME = "BLGDPRSettings";
    static constexpr const char* PATH = "Brightloop/BLGDPRSettings";
};

}  // namespace Brightloop
