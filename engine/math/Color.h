/*
 * Holds a colour as four floats and does arithmetic on it by component. The operators treat alpha
 * like the other channels and never clamp, so sums and products can leave 0..1. The interpolation
 * functions are built from those operators, and the text parser ends in the byte conversion.
 */
#pragma once
#include "engine/math/Vector4.h"

namespace vb {

// A linear RGBA colour with components in 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // Green and blue are 235/255 and 4/255, a warmer tone than the name "yellow", which parses to
    // pure #FFFF00.
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Equality is whatever Vector4 defines, applied to all four channels.
    bool operator==(const Color& o) const {
        return Vector4(r, g, b, a) == Vector4(o.r, o.g, o.b, o.a);
    }
    bool operator!=(const Color& o) const { return !(*this == o); }

    static Color Lerp(const Color& x, const Color& y, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return x + (y - x) * t;
    }
    // t may lie outside 0..1: from 0.2 to 0.6 with t = 1.5 a channel reaches 0.8.
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) { return x + (y - x) * t; }
    // From 0..255 components.
    static constexpr Color FromBytes(int r8, int g8, int b8, int a8 = 255) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }
    // "#RRGGBB" or "#RRGGBBAA"; false when the text is not such a colour.
    static bool TryParseHtml(const char* text, Color& out);
};

}  // namespace vb
