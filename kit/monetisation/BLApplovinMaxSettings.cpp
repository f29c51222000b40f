/*
 * Saves and loads the mediation ids and picks the one for the current store. DefaultId settles the
 * store from the main settings and then the format; SdkKey takes the key from the environment or
 * the asset. Both look again at each call. The iOS ids are only serialized here.
 */
#include "kit/monetisation/BLApplovinMaxSettings.h"

#include <cstdlib>

#include "engine/core/TypeRegistry.h"
#include "kit/core/BLMainSettings.h"

namespace Brightloop {

VB_ASSET(BLApplovinMaxSettings);

void BLApplovinMaxSettings::Serialize(vb::FieldIO& io) {
    BLModuleSettings::Serialize(io);
    io("maxSdkKey", maxSdkKey);
    io("iOSInterstitialAdUnitId", iOSInterstitialAdUnitId);
    io("iOSRewardedAdUnitId", iOSRewardedAdUnitId);
    io("iOSBannerAdUnitId", iOSBannerAdUnitId);
    io("iOSAppOpenAdUnitId", iOSAppOpenAdUnitId);
    io("iOSMrecAdUnitId", iOSMrecAdUnitId);
    io("androidInterstitialAdUnitId", androidInterstitialAdUnitId);
    io("androidRewardedAdUnitId", androidRewardedAdUnitId);
    io("androidBannerAdUnitId", androidBannerAdUnitId);
    io("androidAppOpenAdUnitId", androidAppOpenAdUnitId);
    io("androidMrecAdUnitId", androidMrecAdUnitId);
    io("amazonInterstitialAdUnitId", amazonInterstitialAdUnitId);
    io("amazonRewardedAdUnitId", amazonRewardedAdUnitId);
    io("amazonBannerAdUnitId", amazonBannerAdUnitId);
    io("amazonAppOpenAdUnitId", amazonAppOpenAdUnitId);
    io("amazonMrecAdUnitId", amazonMrecAdUnitId);
    io("BannerBackgroundColor", BannerBackgroundColor);
}

std::string BLApplovinMaxSettings::DefaultId(BLAdType type) const {
    BLMainSettings* main = BLMainSettings::settings();
    // Missing main settings mean the Android ids; with the Amazon store set, Rewarded gives
    // amazonRewardedAdUnitId.
    bool amazon = main && main->AmazonStoreSetup;
    switch (type) {
        case BLAdType::Interstitial: return amazon ? amazonInterstitialAdUnitId : androidInterstitialAdUnitId;
        case BLAdType::Rewarded: return amazon ? amazonRewardedAdUnitId : androidRewardedAdUnitId;
        case BLAdType::Banner: return amazon ? amazonBannerAdUnitId : androidBannerAdUnitId;
        case BLAdType::MREC: return amazon ? amazonMrecAdUnitId : androidMrecAdUnitId;
        case BLAdType::AppOpen: return amazon ? amazonAppOpenAdUnitId : androidAppOpenAdUnitId;
        // A format with no field of its own gives an empty id, the same answer as a field left
        // blank.
        default: return {};
    }
}

std::string BLApplovinMaxSettings::SdkKey() const {
    const char* given = std::getenv("VELBROOK_MEDIATION_SDK_KEY");
    // An unset variable gives null, so that is tested before the first character is read; an empty
    // one doesn't hide the asset's key.
    return given && *given ? std::string(given) : maxSdkKey;
}

}  // namespace Brightloop
