#pragma once
#include <string>

#include "engine/core/Event.h"

namespace Brightloop {

// The total advertisement revenue of the installation ("bl_ltv", invariant text).
class BLLTVMeasurement {
public:
    static constexpr const char* PP_LTV = "bl_ltv";

    // Raised with each amount added (not the total).
    static vb::Event<double>& OnNewRevenueTracked();
    // Adds one impression's revenue (a negative or non-finite one as 0, with a warning); false (logged, nothing written) when the stored total cannot be read.
    static bool AddRevenue(double revenue);
    static std::string GetLtv();
    // The stored total; false when it does not parse.
    static bool GetLtvValue(double& out);
};

}  // namespace Brightloop
