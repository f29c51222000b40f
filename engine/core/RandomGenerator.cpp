#include "engine/core/RandomGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vb {

namespace {
constexpr uint32_t SeedMultiplier = 1812433253u;
constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;
}  // namespace

RandomGenerator RandomGenerator::FromState(const RandomState& state) {
    RandomGenerator generator;
    generator.SetState(state);
    return generator;
}

void RandomGenerator::InitState(uint32_t seed) {
    // Consecutive words of this recurrence are never both zero, so the state is never all zero.
    _state.s0 = seed;
    _state.s1 = _state.s0 * SeedMultiplier + 1;
    _state.s2 = _state.s1 * SeedMultiplier + 1;
    _state.s3 = _state.s2 * SeedMultiplier + 1;
}

void RandomGenerator::SetState(const RandomState& state) {
    if (state == RandomState{}) InitState(0);
    else _state = state;
}

uint32_t RandomGenerator::NextUInt() {
    uint32_t t = _state.s0 ^ (_state.s0 << 11);
    _state.s0 = _state.s1;
    _state.s1 = _state.s2;
    _state.s2 = _state.s3;
    _state.s3 = _state.s3 ^ (_state.s3 >> 19) ^ t ^ (t >> 8);
    return _state.s3;
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Drop the few lowest outputs that would make some results more likely than others.
    uint32_t threshold = (0u - span) % span;
    uint32_t r;
    do r = NextUInt();
    while (r < threshold);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + r % span);
}

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
    float t = value();
    // Weighted sum rather than min + (max - min) * t: no overflow for wide ranges, and exact at the ends.
    float result = minInclusive * (1.0f - t) + maxInclusive * t;
    return std::clamp(result, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

float RandomGenerator::value() {
    // 23 bits fit a float's mantissa exactly; dividing by 2^23 - 1 makes 1 reachable.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

Vector3 RandomGenerator::onUnitSphere() {
    // Archimedes: the height is uniform on a sphere, so a uniform height and angle are uniform on it.
    float z = Range(-1.0f, 1.0f);
    float angle = TwoPi * value();
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 RandomGenerator::insideUnitSphere() {
    // Volume grows with the cube of the radius.
    Vector3 direction = onUnitSphere();
    return direction * std::cbrt(value());
}

Vector2 RandomGenerator::insideUnitCircle() {
    float angle = TwoPi * value();
    float radius = std::sqrt(value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Quaternion RandomGenerator::rotation() {
    // Shoemake, "Uniform random rotations" (Graphics Gems III).
    float u1 = value(), u2 = value(), u3 = value();
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    Quaternion q(a * std::sin(TwoPi * u2), a * std::cos(TwoPi * u2), b * std::sin(TwoPi * u3), b * std::cos(TwoPi * u3));
    return q.normalized();
}

}  // namespace vb
