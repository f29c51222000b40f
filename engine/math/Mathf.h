/*
 * Collects stateless float helpers that the other maths code builds on. The small ones are inline
 * and clamp or guard their input, and the longer ones are defined out of line. Interpolation comes
 * in clamped and unclamped forms, and smoothing needs the caller to keep one velocity variable for
 * each smoothed value and pass it back on every call.
 */
#pragma once
#include <cmath>

namespace vb {

// Scalar helpers with the engine's conventions (angles in degrees, 32-bit floats).
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest normal 32-bit float, not the gap between 1 and the next float, so it is far too
    // small to serve alone as a tolerance for ordinary values.
    static constexpr float Epsilon = 1.17549435e-38f;
    static constexpr float Infinity = INFINITY;

    // Expects lo <= hi. A NaN fails both comparisons and is returned unchanged.
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends would divide by zero, so they give 0. The range may run downwards:
    // InverseLerp(20, 10, 15) is -5 / -10 = 0.5.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    // Zero counts as positive, so the result is never 0.
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static float MoveTowards(float current, float target, float maxDelta);
    // Wraps t into [0, length).
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    // Shortest signed difference between two angles, in (-180, 180].
    static float DeltaAngle(float current, float target);
    static float LerpAngle(float a, float b, float t);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    static bool Approximately(float a, float b);
    static float SmoothStep(float from, float to, float t);
    // Critically damped spring towards target; currentVelocity is carried between calls.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    // With infinite maxSpeed the distance clamp has no effect.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
    }
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float maxSpeed, float deltaTime);
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4.
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    // floor comes before the cast because a cast truncates towards zero: -1.5 must give -2, not
    // -1.
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
};

}  // namespace vb
