#pragma once

namespace Brightloop {

// The player's answer to the privacy question. A new status accepts everything; the consent flow
// replaces it with the stored or given answer.
struct BLGDPRStatus {
    bool TargetedAdvertisingAccepted = true;
    bool AnalyticsAccepted = true;
    bool IsAboveAgeLimit = true;

    static BLGDPRStatus FullyAccepted() { return BLGDPRStatus{}; }
    static BLGDPRStatus Refused() { return BLGDPRStatus{false, true, false}; }
    // Analytics is not part of it: targeted advertising and the age limit are.
    bool IsFullyAccepted() const { return TargetedAdvertisingAccepted && IsAboveAgeLimit; }
    void SetGDPRValues(const BLGDPRStatus& other) { *this = other; }
    bool operator==(const BLGDPRStatus&) const = default;
};

}  // namespace Brightloop
