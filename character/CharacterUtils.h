#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vb {
class Collider;
class Rigidbody;
}  // namespace vb

namespace Pellow {

class PlayerConfig;

// Geometry that keeps the ragdoll in its movement plane and measures sets of colliders.
class CharacterUtils {
public:
    // Drops the part of the body's velocity along the helper's right vector.
    static void LockVelocityToAxis(vb::Rigidbody* body, const vb::Transform* axisHelper);
    // Turns the transform so that its forward lies in the helper's plane (the helper's right as up,
    // then a quarter turn about the local z axis).
    static void LockTransformForwardToAxis(vb::Transform* t, const vb::Transform* axisHelper);
    // The same against an axis rotation; the flattened forward is used as it is.
    static void LockTransformForwardToAxis(vb::Transform* t, const vb::Quaternion& axis);
    // Moves the transform into the helper's plane.
    static void LockTransformToAxis(vb::Transform* t, const vb::Transform* axisHelper);
    // The smallest box around every collider; logs and returns an empty box for none.
    static vb::Bounds GetBoundsFromColliders(const std::vector<vb::Collider*>& colliders);
    // Seconds of hold for the lean to reach `angle` (the lean eases in, so the easing is inverted).
    static float HoldTimeForAngle(float angle, const PlayerConfig& config);

    // The first component implementing T on `object` or, when `searchParents`, on its ancestors.
    template <class T> static T* FindHandoff(vb::GameObject* object, bool searchParents = true) {
        for (vb::GameObject* o = object; o;) {
            for (const auto& c : o->components())
                if (T* found = dynamic_cast<T*>(c.get())) return found;
            if (!searchParents) break;
            vb::Transform* parent = o->transform()->parent();
            o = parent ? parent->gameObject() : nullptr;
        }
        return nullptr;
    }
};

}  // namespace Pellow
