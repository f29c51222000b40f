#pragma once
#include <limits>
#include <vector>

namespace vb {
class GameObject;
}

namespace Pellow {

// The in-game advertisements' remote switch and the time of the last gesture on one of them, which the
// in-level screen reads so that a tap meant for an advertisement does not also make the figure jump.
class InGameAdsHelper {
public:
    static constexpr const char* RemoteKey = "InGameAdsConfig";

    // Engine seconds of the last press or click on an advertisement; the lowest float before any, so
    // that the first "a second since the last gesture" test passes.
    static inline float LastAdGestureTime = std::numeric_limits<float>::lowest();

    // The kit's remote "InGameAdsConfig" is neither empty nor absent, and not exactly "0".
    static bool IsAdsEnabledRC();
    static bool IsAdsEnabledAndEligible() { return IsAdsEnabledRC(); }
    // Deactivates every placement given other than `except`.
    static void DeactivateAll(const std::vector<vb::GameObject*>& placements, vb::GameObject* except);
    // Forgets the gesture (the engine's reset).
    static void Reset() { LastAdGestureTime = std::numeric_limits<float>::lowest(); }
};

}  // namespace Pellow
