#pragma once
#include <cstdint>

#include "kit/core/BLAdUnit.h"

namespace Brightloop {

// An advertisement unit with its place in the waterfall and its load time-out (-1: none).
struct BLAdUnitOrdered : BLAdUnit {
    int32_t prio = 0;
    int32_t timeout = -1;
};

}  // namespace Brightloop
