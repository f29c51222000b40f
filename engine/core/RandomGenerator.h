#pragma once
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace vb {

// The four words of a generator's state; saving and restoring them resumes a sequence exactly.
struct RandomState {
    uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    bool operator==(const RandomState&) const = default;
};

// A deterministic stream of random numbers: Marsaglia's xorshift128 (2003), seeded by spreading the seed
// over the four words with the multiplier of Knuth's linear congruential seeding. Small, fast and the
// same on every platform, which is what replays and seeded headless runs need; not for security.
class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = 0) { InitState(seed); }
    static RandomGenerator FromState(const RandomState& state);

    void InitState(uint32_t seed);
    RandomState State() const { return _state; }
    // An all-zero state would only ever give zeros, so it is taken as InitState(0).
    void SetState(const RandomState& state);

    // The next raw 32-bit output.
    uint32_t NextUInt();
    // Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    int Range(int minInclusive, int maxExclusive);
    // Uniform between the two, both included; the bounds may come in either order.
    float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both included.
    float value();
    // Uniform in the ball of radius 1.
    Vector3 insideUnitSphere();
    // Uniform on the sphere of radius 1.
    Vector3 onUnitSphere();
    // Uniform in the disc of radius 1.
    Vector2 insideUnitCircle();
    // Uniform over all rotations.
    Quaternion rotation();

private:
    RandomState _state;
};

}  // namespace vb
