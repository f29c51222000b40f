#pragma once
#include <optional>

#include "engine/math/Vector3.h"

namespace Pellow {

class LevelTarget;

// How a redirecting mechanic (trampoline, slide, cannon, vessel detach) turns "send the figure on to
// the next target" into a launch direction, a velocity and a new horizontal travel axis. One place,
// so that every mechanic and the launch path predictor agree on the same arc.
class RedirectRule {
public:
    // Lengths at or below this count as zero: normalising them gives the zero vector.
    static constexpr float cZeroLength = 0.00001f;

    // Unsigned angle between a and b (0 when either is degenerate), signed by dot(axis, a x b), positive
    // when that is zero or more.
    static float SignedAngle(const vb::Vector3& from, const vb::Vector3& to, const vb::Vector3& axis);
    // `up` tilted by `degrees` about `axis`, normalised; a positive angle tilts towards axis x up.
    static vb::Vector3 Tilted(const vb::Vector3& up, const vb::Vector3& axis, float degrees);

    struct Input {
        LevelTarget* ownTarget = nullptr;
        std::optional<vb::Vector3> launchPoint;
        float force = 0;
        float customAngle = 0;
        // Used when the aim-assisted and target-facing branches do not apply.
        vb::Vector3 fallbackDirection = vb::Vector3::up();
        bool debugMode = false;
        // Trampolines and slides face the next target when no launch point is known.
        bool targetFacing = true;
        // Slides aim at a next target's own position when it has no aim transform.
        bool acceptTargetWithoutTransform = false;
    };
    enum class Branch { AimAssisted, TargetFacing, Fallback };

    // The branch that applies to `in` (a moving next target always falls back).
    static Branch Choose(const Input& in);
    static vb::Vector3 Direction(const Input& in);
    // The direction flattened and normalised (zero when nearly vertical).
    static vb::Vector3 NewAxis(const vb::Vector3& direction);
};

}  // namespace Pellow
