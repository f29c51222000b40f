#pragma once
#include <string>

#include "kit/core/BLAdInfo.h"

namespace Brightloop {

// The advertisement lifetime value: the running sum of impression revenue, stored as invariant text
// under "bl_ltv_ad_impression" so that it always reads back as a number.
class BLMediationLtvTracker {
public:
    static constexpr const char* PP_KEY = "bl_ltv_ad_impression";

    // Adds one impression's revenue; a negative or non-finite one is logged and counted as 0, and a
    // stored total that does not read is logged with its text and the sum starts again at 0.
    static void SaveImpressionRevenue(const BLAdInfo& adInfo);
    static std::string GetImpressionLtv();
    // The stored total; 0 when it does not read.
    static double GetImpressionLtvValue();
};

}  // namespace Brightloop
