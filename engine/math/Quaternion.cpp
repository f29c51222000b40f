/*
 * Creates, converts and blends rotations. Most results pass through Normalize, which keeps
 * rounding drift out and turns degenerate input into the identity. Blending first brings both
 * quaternions into the same hemisphere, because q and -q are the same rotation and the wrong sign
 * would take the long way round. Look rotations go through a basis matrix, and fall back to the
 * direct from-to rotation when the up vector gives no usable side axis.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace vb {

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    float hx = ex * Mathf::Deg2Rad * 0.5f, hy = ey * Mathf::Deg2Rad * 0.5f, hz = ez * Mathf::Deg2Rad * 0.5f;
    Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    // The rightmost factor acts first, so the order is Z, X, Y. Reordering the product changes the
    // rotation and breaks the match with eulerAngles.
    return qy * qx * qz;
}

static float WrapDegrees(float a) {
    // fmod keeps the sign of its input, so -30 stays -30 here and becomes 330 below.
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Values a hair under 360 are rounding noise around zero and are reported as 0.
    if (a >= 360.0f - 1e-4f) a = 0.0f;
    return a;
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = Normalize(*this);
    // Rotation matrix elements needed for the Z-X-Y decomposition.
    float r12 = 2.0f * (q.y * q.z - q.w * q.x);
    float r02 = 2.0f * (q.x * q.z + q.w * q.y);
    float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float r10 = 2.0f * (q.x * q.y + q.w * q.z);
    float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float ex, ey, ez;
    // r12 is minus the sine of the X angle. Near +-1 the X rotation is +-90 degrees and the atan2
    // arguments for Y and Z both shrink to noise.
    if (std::fabs(r12) < 0.99999f) {
        // asin covers -90..90 only, so an X of 100 degrees comes back as a different triple for
        // the same rotation.
        ex = std::asin(-r12);
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Gimbal lock: put the whole yaw in Y.
        float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        float r20 = 2.0f * (q.x * q.z - q.w * q.y);
        // Y and Z now turn about the same line and only their combination survives: Euler(90, 50,
        // 20) reads back as (90, 30, 0).
        ex = r12 < 0 ? Mathf::PI * 0.5f : -Mathf::PI * 0.5f;
        ey = std::atan2(-r20, r00);
        ez = 0.0f;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = axis.normalized();
    // An axis without a direction cannot define a rotation.
    if (n.sqrMagnitude() == 0.0f) return identity();
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    // Rounding can push w slightly past 1, where acos returns NaN.
    float w = std::clamp(q.w, -1.0f, 1.0f);
    degrees = 2.0f * std::acos(w) * Mathf::Rad2Deg;
    float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
    // Near 0 or 360 degrees the vector part vanishes and the axis is arbitrary, so a fixed one
    // avoids dividing by almost zero.
    if (s < 1e-6f)
        axis = Vector3::right();
    else
        axis = Vector3{q.x / s, q.y / s, q.z / s};
}

// Expects orthonormal axes. Each branch first derives the component that is safely large and
// divides by it, which keeps precision. A half turn about X has trace -1 and takes the second
// branch: s = 4, x = 1, w = 0.
static Quaternion FromBasis(const Vector3& xa, const Vector3& ya, const Vector3& za) {
    // Columns are the rotated axes.
    float m00 = xa.x, m01 = ya.x, m02 = za.x;
    float m10 = xa.y, m11 = ya.y, m12 = za.y;
    float m20 = xa.z, m21 = ya.z, m22 = za.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (m21 - m12) / s;
        q.y = (m02 - m20) / s;
        q.z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q.w = (m21 - m12) / s;
        q.x = 0.25f * s;
        q.y = (m01 + m10) / s;
        q.z = (m02 + m20) / s;
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q.w = (m02 - m20) / s;
        q.x = (m01 + m10) / s;
        q.y = 0.25f * s;
        q.z = (m12 + m21) / s;
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q.w = (m10 - m01) / s;
        q.x = (m02 + m20) / s;
        q.y = (m12 + m21) / s;
        q.z = 0.25f * s;
    }
    return Quaternion::Normalize(q);
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    // This order makes +X the side axis when up is +Y and forward is +Z. Swapping the operands
    // would mirror the basis.
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // Forward parallel to up: rotate from Z straight to forward.
        return FromToRotation(Vector3::forward(), f);
    }
    r = r.normalized();
    // Recomputed because the given up need not be perpendicular to forward. It is already unit
    // length, as f and r are perpendicular units.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    // For opposite vectors both the cross product and 1 + d vanish, so a half turn about any
    // perpendicular axis is used. The second choice covers vectors lying along X.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis.normalized());
    }
    Vector3 c = Vector3::Cross(a, b);
    // Cross product and 1 + dot are proportional to the half-angle quaternion, which avoids
    // trigonometry. X to Y gives (0, 0, 1, 1), normalized to 90 degrees about Z.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    // The dot product is the cosine of half the angle, hence the factor 2. Angles below roughly
    // 0.16 degrees are reported as exactly 0, which RotateTowards tests for.
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b0, float t) {
    Quaternion b = b0;
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) approaches 0 and the weights below would lose
    // precision; a straight blend is almost identical there.
    if (d > 0.9995f) {
        return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    // At t = 0 the weights are 1 and 0, at t = 1 they are 0 and 1, and between them the angular
    // speed is constant.
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Blends in a straight line and renormalizes. It follows the same arc as Slerp but not at constant
// angular speed.
Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b0, float t) {
    t = Mathf::Clamp01(t);
    Quaternion b = Dot(a, b0) < 0 ? Quaternion{-b0.x, -b0.y, -b0.z, -b0.w} : b0;
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees left and a limit of 30, t is 1/3. The cap at 1 stops at the target, while a
    // negative limit turns away from it.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float m = std::sqrt(Dot(q, q));
    if (m < 1e-9f) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

// Expands q * v * inverse(q) into two cross products. It does not normalize, so a non-unit
// quaternion distorts the result.
Vector3 Quaternion::operator*(const Vector3& v) const {
    // v' = v + 2w(u x v) + 2u x (u x v)
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

}  // namespace vb
