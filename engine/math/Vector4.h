/*
 * Provides a four-float value type with basic arithmetic, a dot product and conversion to and from
 * Vector3 plus w. Comparison is approximate, as it is for the smaller vectors.
 */
#pragma once
#include <cmath>

#include "engine/math/Vector3.h"

namespace vb {

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    // Any index other than 0, 1 or 2 reaches w, with no range check.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    // The squared differences of the four components are summed, so w counts as much as the
    // others.
    bool operator==(const Vector4& o) const {
        Vector4 d = *this - o;
        return d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w < 9.99999944e-11f;
    }
    bool operator!=(const Vector4& o) const { return !(*this == o); }
    // Drops w without dividing by it.
    constexpr Vector3 xyz() const { return {x, y, z}; }
    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
};

}  // namespace vb
