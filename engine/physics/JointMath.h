#pragma once
#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btQuaternion.h>

namespace vb::jointmath {

// Small helpers for the joints' implicit spring-damper drives.

inline btMatrix3x3 Diagonal(float x, float y, float z) { return btMatrix3x3(x, 0, 0, 0, y, 0, 0, 0, z); }

inline btMatrix3x3 Add(const btMatrix3x3& a, const btMatrix3x3& b) {
    btMatrix3x3 r;
    for (int i = 0; i < 3; ++i) r[i] = a[i] + b[i];
    return r;
}

inline btMatrix3x3 Scale(const btMatrix3x3& a, float s) {
    btMatrix3x3 r;
    for (int i = 0; i < 3; ++i) r[i] = a[i] * s;
    return r;
}

// The rotation as axis * angle (radians), the short way round.
inline btVector3 RotationVector(btQuaternion q) {
    if (q.w() < 0) q = -q;
    btVector3 v(q.x(), q.y(), q.z());
    float s = v.length();
    if (s < 1e-9f) return v * 2.0f;
    float angle = 2.0f * std::atan2(s, q.w());
    return v * (angle / s);
}

// Impulse of a spring (stiffness K) and damper (D) over one step h, solved implicitly:
//   λ = h (K e + D vt - (hK + D) v) / (1 + h A (hK + D)),
// where e is the error, v the current and vt the target velocity, A the inverse inertia (or mass) the
// impulse meets. Stiff springs stay stable at any step length.
inline btVector3 SpringImpulse(const btMatrix3x3& K, const btMatrix3x3& D, const btMatrix3x3& A, const btVector3& e,
                               const btVector3& v, const btVector3& vt, float h) {
    btMatrix3x3 hkd = Add(Scale(K, h), D);
    btMatrix3x3 m = Add(btMatrix3x3::getIdentity(), Scale(A * hkd, h));
    btVector3 rhs = (K * e + D * vt - hkd * v) * h;
    return m.inverse() * rhs;
}

}  // namespace vb::jointmath
