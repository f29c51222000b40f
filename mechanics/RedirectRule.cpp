/*
 * Works out the direction in which a figure is sent on towards the next target. Choose picks one
 * of three branches from the input, and Direction computes the result for that branch. Direction
 * follows the target pointers unchecked, relying on the tests in Choose and UsableNext, so the two
 * must change together. The remaining functions are plain vector helpers without state.
 */
#include "mechanics/RedirectRule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "gameflow/LevelTarget.h"
#include "gameflow/TrajectoryPredictor.h"
#include "mechanics/BasketballHoop.h"

namespace Pellow {

// From (0, 0, 1) to (1, 0, 0) about the up axis the cross product points up, so the result is +90;
// swapping the two gives -90.
float RedirectRule::SignedAngle(const vb::Vector3& from, const vb::Vector3& to, const vb::Vector3& axis) {
    // In double precision, so that a pose exactly on a bound is not pushed over it by rounding.
    const double ax = from.x, ay = from.y, az = from.z, bx = to.x, by = to.y, bz = to.z;
    const double lengths = std::sqrt(ax * ax + ay * ay + az * az) * std::sqrt(bx * bx + by * by + bz * bz);
    double angle = 0;
    if (lengths >= 1e-15) {
        // Rounding can carry the cosine slightly past 1, where acos would return NaN.
        double c = std::clamp((ax * bx + ay * by + az * bz) / lengths, -1.0, 1.0);
        angle = std::acos(c) * 180.0 / 3.14159265358979323846;
    }
    // Rounded to a ten-thousandth of a degree, about what float inputs can tell apart.
    angle = std::round(angle * 1e4) / 1e4;
    const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
    const double side = axis.x * cx + axis.y * cy + axis.z * cz;
    // Opposite vectors have a zero cross product and so give +180.
    return static_cast<float>(side >= 0 ? angle : -angle);
}

// Tilting (0, 1, 0) by 30 degrees about (1, 0, 0) gives about (0, 0.87, 0.5).
vb::Vector3 RedirectRule::Tilted(const vb::Vector3& up, const vb::Vector3& axis, float degrees) {
    // A zero axis (a target straight above) leaves the direction untilted.
    if (axis.magnitude() <= cZeroLength) return up.normalized();
    return (vb::Quaternion::AngleAxis(degrees, axis.normalized()) * up).normalized();
}

namespace {
bool UsableNext(const RedirectRule::Input& in) {
    if (!in.ownTarget) return false;
    LevelTarget* next = in.ownTarget->NextTarget();
    if (!next || next->IsMovingLevelTarget()) return false;
    // A next target without an aim transform passes only when the caller accepts its own position
    // instead.
    return next->TargetTransform() || in.acceptTargetWithoutTransform;
}
}  // namespace

RedirectRule::Branch RedirectRule::Choose(const Input& in) {
    if (!UsableNext(in)) return Branch::Fallback;
    // A known launch point wins over target facing, even when both would apply.
    if (in.launchPoint) return Branch::AimAssisted;
    // Both transforms are tested here because Direction reads both positions, and UsableNext may
    // have let through a next target that has none.
    if (in.targetFacing && in.ownTarget->TargetTransform() && in.ownTarget->NextTarget()->TargetTransform())
        return Branch::TargetFacing;
    return Branch::Fallback;
}

vb::Vector3 RedirectRule::Direction(const Input& in) {
    switch (Choose(in)) {
        case Branch::AimAssisted: {
            LevelTarget* next = in.ownTarget->NextTarget();
            vb::Transform* aim = next->TargetTransform();
            const BasketballHoop* hoop = aim ? next->gameObject()->GetComponent<BasketballHoop>() : nullptr;
            vb::Vector3 target = aim ? aim->position() : next->transform()->position();
            return TrajectoryPredictor::CalculateAngleForTarget(*in.launchPoint, in.force, target, true, in.debugMode,
                                                                hoop);
        }
        case Branch::TargetFacing: {
            vb::Vector3 from = in.ownTarget->TargetTransform()->position();
            vb::Vector3 to = in.ownTarget->NextTarget()->TargetTransform()->position();
            // Only the heading matters here, since Tilted normalises the axis. For a target at
            // offset (0, 3, 4), d is (0, 0.6, 0.8), flattened to (0, 0, 0.8); the axis becomes
            // (0.8, 0, 0), and a positive custom angle leans the launch towards the target.
            vb::Vector3 d = (to - from).normalized();
            d.y = 0;
            vb::Vector3 tiltAxis = vb::Quaternion::AngleAxis(90, vb::Vector3::up()) * d;
            return Tilted(vb::Vector3::up(), tiltAxis, in.customAngle);
        }
        case Branch::Fallback:
        default:
            return in.fallbackDirection.normalized();
    }
}

// For example, (3, 9, 4) gives (0.6, 0, 0.8).
vb::Vector3 RedirectRule::NewAxis(const vb::Vector3& direction) {
    return vb::Vector3(direction.x, 0, direction.z).normalized();
}

}  // namespace Pellow
