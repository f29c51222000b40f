#pragma once
#include <string>

#include "kit/core/BLAdType.h"

namespace Brightloop {

// One advertisement unit of a platform.
struct BLAdUnit {
    std::string unitId;
    BLAdType adType = BLAdType::Interstitial;
    BLPlatform platform = BLPlatform::Android;
};

}  // namespace Brightloop
