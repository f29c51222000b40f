/*
 * Keeps one stored count per advertisement format; the increment and the read both go through
 * KeyOf, so they agree on where a count lives.
 */
#include "kit/monetisation/BLMediationImpressionCounter.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"

namespace Brightloop {

// These texts are storage keys: changing one makes its count start again, since the old value is
// no longer read.
const char* BLMediationImpressionCounter::KeyOf(BLAdType type) {
    switch (type) {
        case BLAdType::Interstitial: return "count_INT";
        case BLAdType::Rewarded: return "count_RV";
        case BLAdType::Banner: return "count_BN";
        case BLAdType::MREC: return "count_MREC";
        case BLAdType::AppOpen: return "count_APPOPEN";
        // Callers must test for nullptr before they touch the storage.
        default: return nullptr;
    }
}

void BLMediationImpressionCounter::IncrementCount(BLAdType type) {
    const char* key = KeyOf(type);
    if (!key) {
        vb::Log::Warning("Can't increment count for ad type: " + vb::EnumToString(type));
        return;
    }
    // A missing key reads as 0, so the first impression stores 1.
    int count = vb::StoredSettings::GetInt(key, 0) + 1;
    vb::StoredSettings::SetInt(key, count);
    vb::Log::Info("[Measurement][ImprCounter]Incremented count for ad type: " + vb::EnumToString(type) + ": " +
                  std::to_string(count));
}

int BLMediationImpressionCounter::GetTotalCount(BLAdType type) {
    const char* key = KeyOf(type);
    return key ? vb::StoredSettings::GetInt(key, 0) : 0;
}

}  // namespace Brightloop
