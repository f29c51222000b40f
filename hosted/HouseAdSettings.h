#pragma once
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/FieldIO.h"

namespace vb::hosted {

// How the house network's placeholders look and last.
class HouseAdSettings : public DataAsset {
public:
    // Seconds a rewarded placeholder must stay open before it rewards.
    float RewardedSeconds = 5.0f;
    // Banner height and medium-rectangle size in device-independent units (the screen is 360 wide).
    float BannerHeight = 50.0f;
    float MrecWidth = 300.0f;
    float MrecHeight = 250.0f;
    // The canvas order of the placeholders: above the kit's popups.
    int SortingOrder = 1000;

    void Serialize(FieldIO& io) override {
        io("RewardedSeconds", RewardedSeconds);
        io("BannerHeight", BannerHeight);
        io("MrecWidth", MrecWidth);
        io("MrecHeight", MrecHeight);
        io("SortingOrder", SortingOrder);
    }
    void CheckData(std::vector<std::string>& problems) const override {
        if (!(RewardedSeconds >= 0.0f && RewardedSeconds <= 120.0f))
            problems.push_back("field 'RewardedSeconds': outside 0..120");
        if (!(BannerHeight > 0.0f && BannerHeight <= 200.0f)) problems.push_back("field 'BannerHeight': outside 0..200");
        if (!(MrecWidth > 0.0f && MrecWidth <= 360.0f)) problems.push_back("field 'MrecWidth': outside 0..360");
        if (!(MrecHeight > 0.0f && MrecHeight <= 640.0f)) problems.push_back("field 'MrecHeight': outside 0..640");
    }
    // The loaded asset, or the defaults when there is none.
    static const HouseAdSettings& Get();
};

}  // namespace vb::hosted
