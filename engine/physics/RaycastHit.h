#pragma once
#include "engine/math/Vector3.h"

namespace vb {

class Collider;
class Rigidbody;
class Transform;

// One hit of a ray or shape cast.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    // Along the cast direction from its origin.
    float distance = 0;
    Collider* collider = nullptr;
    // The collider's attached body, if any.
    Rigidbody* rigidbody = nullptr;
    // The body's transform when there is a body, else the collider's.
    Transform* transform = nullptr;
};

}  // namespace vb
