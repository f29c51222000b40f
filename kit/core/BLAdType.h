/*
 * Defines the ad formats and platforms together with their names. The name table is also the
 * source of AllAdTypes, so the enum and the table must change together.
 */
#pragma once
#include <vector>

#include "engine/core/EnumNames.h"

namespace Brightloop {

// The kit's advertisement formats.
enum class BLAdType {
    Interstitial = 0,
    Rewarded = 1,
    Banner = 2,
    MREC = 3,
    AppOpen = 4,
    CROSSPROMO = 5,
    AUDIOADS = 6,
    INGAMEADS = 7,
    OFFLINE = 8,
    SPONSORED = 9
};
// A format left out here would be missed by the calls that switch all ads off or on. The names
// also end BLCore's storage keys, so renaming one loses the switch stored under the old name.
VB_ENUM_NAMES(BLAdType, {BLAdType::Interstitial, "Interstitial"}, {BLAdType::Rewarded, "Rewarded"},
              {BLAdType::Banner, "Banner"}, {BLAdType::MREC, "MREC"}, {BLAdType::AppOpen, "AppOpen"},
              {BLAdType::CROSSPROMO, "CROSSPROMO"}, {BLAdType::AUDIOADS, "AUDIOADS"},
              {BLAdType::INGAMEADS, "INGAMEADS"}, {BLAdType::OFFLINE, "OFFLINE"},
              {BLAdType::SPONSORED, "SPONSORED"})

// Every format, in order.
inline std::vector<BLAdType> AllAdTypes() {
    std::vector<BLAdType> all;
    for (auto& [type, name] : vb::EnumNamesOf<BLAdType>()) all.push_back(type);
    return all;
}

// The platforms an advertisement unit belongs to.
enum class BLPlatform { IOS = 0, Android = 1, Amazon = 2 };
VB_ENUM_NAMES(BLPlatform, {BLPlatform::IOS, "IOS"}, {BLPlatform::Android, "Android"}, {BLPlatform::Amazon, "Amazon"})

}  // namespace Brightloop
