#pragma once
#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// The settings asset of the immersive display-ad module.
class BLGoogleImmersiveAdsSettings : public BLModuleSettingsAbstract<BLGoogleImmersiveAdsSettings> {
public:
    static constexpr const char* NAME = "BLGoogleImmersiveAdsSettings";
    static constexpr const char* PATH = "Brightloop/BLGoogleImmersiveAdsSettings";
};

}  // namespace Brightloop
