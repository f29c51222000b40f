/*
 * Places the middle joint with the law of cosines, then turns the upper bone to bring the joint
 * there and the lower bone to bring the end to the goal. Positions are world space, and bone
 * lengths are measured from the current pose.
 */
#include "engine/ik/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace vb {

void TwoBoneIK::Solve(Transform* upper, Transform* lower, Transform* end, const Vector3& targetPosition,
                      const Quaternion& targetRotation, const Vector3& bendDirection, float positionWeight,
                      float rotationWeight) {
    if (!upper || !lower || !end) return;
    positionWeight = Mathf::Clamp01(positionWeight);
    rotationWeight = Mathf::Clamp01(rotationWeight);
    if (positionWeight > 0.0f) {
        Vector3 a = upper->position();
        Vector3 b = lower->position();
        Vector3 c = end->position();
        // The weight blends the goal, not the joint angles: 0.5 aims halfway between the animated
        // end and the target.
        Vector3 t = Vector3::LerpUnclamped(c, targetPosition, positionWeight);
        float upperLength = (b - a).magnitude();
        float lowerLength = (c - b).magnitude();
        Vector3 toTarget = t - a;
        float distance = toTarget.magnitude();
        // A zero-length bone or a target on the upper joint has no direction, and would divide by
        // zero below; position solving is then skipped.
        if (upperLength > 1e-6f && lowerLength > 1e-6f && distance > 1e-6f) {
            Vector3 dir = toTarget / distance;
            // Out of reach: straight along the line; too close: folded as far as the bones allow.
            float reach = std::clamp(distance, std::fabs(upperLength - lowerLength) + 1e-5f, upperLength + lowerLength - 1e-5f);
            // Bend plane: the hint, else the limb's current bend, else any side.
            Vector3 bend = bendDirection;
            // Subtracts the middle joint's projection on the upper-to-end line, leaving its
            // sideways offset. This is near zero for a straight limb.
            if (bend.sqrMagnitude() < 1e-10f) bend = b - (a + (c - a) * (Vector3::Dot(b - a, c - a) / std::max((c - a).sqrMagnitude(), 1e-12f)));
            if (bend.sqrMagnitude() < 1e-10f) bend = lower->rotation() * Vector3::forward();
            Vector3 side = bend - dir * Vector3::Dot(bend, dir);
            // When the hint lies along the limb, a perpendicular is made instead. Near the
            // vertical, crossing with up would almost vanish, so right is used.
            if (side.sqrMagnitude() < 1e-10f) side = Vector3::Cross(dir, std::fabs(dir.y) < 0.9f ? Vector3::up() : Vector3::right());
            side = side.normalized();
            // With lengths 3 and 4 and reach 5, cosA is 18 / 30 = 0.6 and sinA 0.8, putting the
            // joint 1.8 along the line and 2.4 to the side.
            float cosA = std::clamp((upperLength * upperLength + reach * reach - lowerLength * lowerLength) / (2 * upperLength * reach), -1.0f, 1.0f);
            float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
            Vector3 knee = a + dir * (upperLength * cosA) + side * (upperLength * sinA);
            upper->SetRotation((Quaternion::FromToRotation(b - a, knee - a) * upper->rotation()).normalized());
            // Read again, because turning the upper bone has moved the joints below it.
            Vector3 c2 = end->position();
            Vector3 k2 = lower->position();
            Vector3 goal = a + dir * reach;
            lower->SetRotation((Quaternion::FromToRotation(c2 - k2, goal - k2) * lower->rotation()).normalized());
        }
    }
    // Comes last, since turning the bones above also turns the end.
    if (rotationWeight > 0.0f) end->SetRotation(Quaternion::Slerp(end->rotation(), targetRotation, rotationWeight));
}

}  // namespace vb
