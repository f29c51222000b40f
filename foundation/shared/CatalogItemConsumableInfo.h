#pragma once
#include <cstdint>
#include <string>

#include "engine/core/FieldIO.h"

namespace Pellow {

// How a backend item is used up: a number of uses and/or a period (seconds); 0 means unlimited.
struct CatalogItemConsumableInfo {
    uint32_t UsageCount = 0;
    uint32_t UsagePeriod = 0;
    std::string UsagePeriodGroup;

    void Serialize(vb::FieldIO& io) {
        io("UsageCount", UsageCount);
        io("UsagePeriod", UsagePeriod);
        io("UsagePeriodGroup", UsagePeriodGroup);
    }
};

}  // namespace Pellow
