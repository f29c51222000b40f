#pragma once
#include <string>

#include "engine/math/Color.h"
#include "kit/core/BLAdType.h"
#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// The mediation SDK module's settings: the SDK key, the default ad-unit id of each format per store
// and the banner's background. The key is a setting of each build (empty in the repository) and is
// never logged.
class BLApplovinMaxSettings : public BLModuleSettingsAbstract<BLApplovinMaxSettings> {
public:
    static constexpr const char* NAME = "BLApplovinMaxSettings";
    static constexpr const char* PATH = "Brightloop/BLApplovinMaxSettings";

    std::string maxSdkKey;
    std::string iOSInterstitialAdUnitId, iOSRewardedAdUnitId, iOSBannerAdUnitId, iOSAppOpenAdUnitId, iOSMrecAdUnitId;
    std::string androidInterstitialAdUnitId, androidRewardedAdUnitId, androidBannerAdUnitId, androidAppOpenAdUnitId,
        androidMrecAdUnitId;
    std::string amazonInterstitialAdUnitId, amazonRewardedAdUnitId, amazonBannerAdUnitId, amazonAppOpenAdUnitId,
        amazonMrecAdUnitId;
    vb::Color BannerBackgroundColor{0, 0, 0, 0};

    void Serialize(vb::FieldIO& io) override;

    // The default id of a format for the current store (Amazon's with the Amazon store, else Android's).
    std::string DefaultId(BLAdType type) const;
    // The SDK key: the run's setting VELBROOK_MEDIATION_SDK_KEY (environment) when given, else the asset's.
    std::string SdkKey() const;
};

}  // namespace Brightloop
