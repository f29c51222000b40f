#pragma once
#include "kit/core/BLAdType.h"

namespace Brightloop {

// Impressions counted per format in the stored settings ("count_INT", "count_RV", "count_BN",
// "count_MREC", "count_APPOPEN").
class BLMediationImpressionCounter {
public:
    // A format without a key logs a warning and stores nothing.
    static void IncrementCount(BLAdType type);
    // The stored count; 0 for formats without a key.
    static int GetTotalCount(BLAdType type);
    // The key of a format, or nothing.
    static const char* KeyOf(BLAdType type);
};

}  // namespace Brightloop
