/*
 * Holds the ad settings; by default both switches are off while the padding is 10.
 */
#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Advertisement switches.
class MonetizationConfig : public vb::DataAsset {
public:
    bool ShowAds = false;
    bool ShowBannerAds = false;
    float AdditionalBannerAdPadding = 10.0f;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
