#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vb {

class Transform;

// Analytic two-bone limb solver (upper, lower, end: shoulder-elbow-hand or hip-knee-foot). Turns the
// upper and lower bones so that the end reaches the target, bending in the plane that holds the bend
// direction; a target out of reach straightens the limb along the line towards it.
class TwoBoneIK {
public:
    // positionWeight and rotationWeight in 0..1: 0 leaves the pose as it is. `bendDirection` is a world
    // direction from the upper bone towards where the middle joint should point (zero: keep the limb's
    // current bend plane).
    static void Solve(Transform* upper, Transform* lower, Transform* end, const Vector3& targetPosition,
                      const Quaternion& targetRotation, const Vector3& bendDirection, float positionWeight,
                      float rotationWeight);
};

}  // namespace vb
