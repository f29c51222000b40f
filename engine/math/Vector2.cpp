/*
 * Measures angles in degrees through the normalised dot product and steps a point towards a target
 * without passing it.
 */
#include "engine/math/Vector2.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace vb {

float Vector2::Angle(Vector2 from, Vector2 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    float d = std::clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The sign of the 2D cross product gives the turn: (1,0) to (0,1) yields 1, so +90, and the
    // reverse yields -90.
    float sign = (from.x * to.y - from.y * to.x) >= 0.0f ? 1.0f : -1.0f;
    return Angle(from, to) * sign;
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    Vector2 d = target - current;
    float dist = d.magnitude();
    // The zero test matters when maxDistanceDelta is negative: equal points would otherwise divide
    // by zero.
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d / dist * maxDistanceDelta;
}

}  // namespace vb
