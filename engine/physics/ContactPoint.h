#pragma once
#include "engine/math/Vector3.h"

namespace vb {

class Collider;

// One point of a contact, as seen from the receiving collider.
struct ContactPoint {
    Vector3 point;
    // Points from the other collider towards this one.
    Vector3 normal;
    // Negative when the shapes overlap.
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

}  // namespace vb
