/*
 * Implements the 3D operations that need more than a line: angles, projection, reflection, bounded
 * steps, spherical interpolation and spring-like smoothing. Slerp and RotateTowards treat
 * direction and length separately, turning a unit vector with a quaternion and then scaling it,
 * and fall back to straight-line motion when an input is too short to have a direction. No state
 * is kept between calls; SmoothDamp carries its velocity in the caller's variable.
 */
#include "engine/math/Vector3.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace vb {

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can leave the ratio slightly outside -1..1, where acos returns NaN.
    float d = std::clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float unsignedAngle = Angle(from, to);
    Vector3 c = Cross(from, to);
    // Just the side of the plane matters, so axis need not be unit length. Forward to right about
    // up has cross product (0,1,0), giving +90.
    float sign = Dot(axis, c) >= 0.0f ? 1.0f : -1.0f;
    return unsignedAngle * sign;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    float sqr = Dot(onNormal, onNormal);
    if (sqr < Mathf::Epsilon) return zero();
    // Dividing by the squared length lets onNormal have any length: (3,4,0) onto (2,0,0) is 6 / 4
    // = 1.5, giving (3,0,0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
    // The normal must be of unit length: (1,-1,0) off (0,1,0) has dot -1, giving (1,1,0).
    return direction - normal * (2.0f * Dot(normal, direction));
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float dist = d.magnitude();
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d / dist * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    float sqr = v.sqrMagnitude();
    if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
    return v;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    float la = a.magnitude(), lb = b.magnitude();
    if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float angle = Angle(na, nb);
    Vector3 axis = Cross(na, nb);
    // The cross product of nearly parallel vectors is too short to normalise; for opposite vectors
    // a real axis is still needed to turn through 180 degrees.
    if (axis.sqrMagnitude() < 1e-12f) {
        // Parallel or opposite: pick any perpendicular axis.
        axis = Cross(na, std::fabs(na.x) < 0.9f ? right() : up());
    }
    Quaternion q = Quaternion::AngleAxis(angle * t, axis.normalized());
    // t is already clamped, so the unclamped lerp of the lengths stays between la and lb.
    return (q * na) * Mathf::LerpUnclamped(la, lb, t);
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    float lc = current.magnitude(), lt = target.magnitude();
    if (lc < 1e-6f || lt < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
    float angle = Angle(current, target) * Mathf::Deg2Rad;
    float newLength = Mathf::MoveTowards(lc, lt, maxMagnitudeDelta);
    // Within reach, the target's direction is taken exactly, which prevents turning past it; the
    // length may still lag behind.
    if (angle <= maxRadiansDelta) return target / lt * newLength;
    Vector3 axis = Cross(current, target);
    // current is not normalised here, so the 0.9 limit is scaled by its length.
    if (axis.sqrMagnitude() < 1e-12f) axis = Cross(current, std::fabs(current.x) < 0.9f * lc ? right() : up());
    Quaternion q = Quaternion::AngleAxis(maxRadiansDelta * Mathf::Rad2Deg, axis.normalized());
    return (q * (current / lc)) * newLength;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTo = target;
    // Limiting the offset limits the speed; the spring then aims at a nearer point, while
    // originalTo keeps the real target for the overshoot test.
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    Vector3 to = current - change;
    Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * exp;
    Vector3 output = to + (change + temp) * exp;
    // A positive dot product means the step went past the target, so it lands there and the
    // velocity becomes zero.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        currentVelocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : zero();
    }
    return output;
}

}  // namespace vb
