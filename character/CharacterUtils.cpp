/*
 * Projects velocities, directions and positions onto the plane that an axis helper spans with its
 * local y and z axes, so the figure moves in two dimensions inside a 3D world. Each lock works
 * alike: convert to the helper's local space, zero x, convert back. Two separate helpers merge
 * collider boxes and turn a lean angle into a hold time.
 */
#include "character/CharacterUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/config/PlayerConfig.h"

namespace Pellow {

namespace {
constexpr float kEpsilon = 0.00001f;

// Rotates into the axis frame with the inverse, drops x and rotates back. The result is not
// normalized: a forward partly along x comes back shorter than 1.
vb::Vector3 FlattenedForward(const vb::Vector3& forward, const vb::Quaternion& axis) {
    vb::Vector3 local = vb::Quaternion::Inverse(axis) * forward;
    local.x = 0;
    return axis * local;
}
}  // namespace

void CharacterUtils::LockVelocityToAxis(vb::Rigidbody* body, const vb::Transform* axisHelper) {
    if (!body || !axisHelper) return;
    vb::Vector3 local = axisHelper->InverseTransformDirection(body->velocity());
    local.x = 0;
    body->SetVelocity(axisHelper->TransformDirection(local));
}

void CharacterUtils::LockTransformForwardToAxis(vb::Transform* t, const vb::Transform* axisHelper) {
    if (!t || !axisHelper) return;
    vb::Vector3 d = FlattenedForward(t->forward(), axisHelper->rotation());
    // A forward along the helper's right flattens to almost nothing; the threshold avoids dividing
    // by that tiny length.
    d = d.magnitude() > kEpsilon ? d / d.magnitude() : vb::Vector3::zero();
    t->SetRotation(vb::Quaternion::LookRotation(d, axisHelper->right()) * vb::Quaternion::Euler(0, 0, 90));
}

void CharacterUtils::LockTransformForwardToAxis(vb::Transform* t, const vb::Quaternion& axis) {
    if (!t) return;
    vb::Vector3 d = FlattenedForward(t->forward(), axis);
    t->SetRotation(vb::Quaternion::LookRotation(d, axis * vb::Vector3::right()) * vb::Quaternion::Euler(0, 0, 90));
}

void CharacterUtils::LockTransformToAxis(vb::Transform* t, const vb::Transform* axisHelper) {
    if (!t || !axisHelper) return;
    vb::Vector3 local = axisHelper->InverseTransformPoint(t->position());
    local.x = 0;
    t->SetPosition(axisHelper->TransformPoint(local));
}

vb::Bounds CharacterUtils::GetBoundsFromColliders(const std::vector<vb::Collider*>& colliders) {
    bool any = false;
    vb::Bounds box;
    for (vb::Collider* c : colliders) {
        if (!c) continue;
        // The first valid box seeds the result; starting from a default box would pull the origin
        // into the bounds.
        if (!any) {
            box = c->bounds();
            any = true;
        } else {
            box.Encapsulate(c->bounds());
        }
    }
    if (!any) {
        vb::Log::Error("Could not calculate bounds");
        return vb::Bounds(vb::Vector3::zero(), vb::Vector3::zero());
    }
    return box;
}

float CharacterUtils::HoldTimeForAngle(float angle, const PlayerConfig& config) {
    if (config.MaxLean <= 0) return 0;
    // The lean runs with an in-sine ease, 1 - cos(t * pi / 2): invert it.
    float f = std::clamp(angle / config.MaxLean, 0.0f, 1.0f);
    // At half of MaxLean f is 0.5, acos gives pi / 3, and the hold is two thirds of LeanDuration;
    // from MaxLean upwards it is the whole LeanDuration.
    return config.LeanDuration * (2.0f / std::numbers::pi_v<float>) * std::acos(1.0f - f);
}

}  // namespace Pellow
