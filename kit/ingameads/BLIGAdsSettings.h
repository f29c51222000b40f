#pragma once
#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// The settings asset of the in-game advertisement manager.
class BLIGAdsSettings : public BLModuleSettingsAbstract<BLIGAdsSettings> {
public:
    static constexpr const char* NAME = "BLIGAdsSettings";
    static constexpr const char* PATH = "Brightloop/BLIGAdsSettings";
};

}  // namespace Brightloop
