#pragma once
#include <cstdint>

#include "engine/core/RandomGenerator.h"

namespace vb {

// The engine-wide random numbers: one RandomGenerator behind static calls. Seeded from the system at
// start; headless runs and tests call InitState so that a run repeats. Main thread only; systems that
// need their own stream, or another thread, own a RandomGenerator.
class Random {
public:
    static void InitState(uint32_t seed) { Generator().InitState(seed); }
    static RandomState State() { return Generator().State(); }
    static void SetState(const RandomState& state) { Generator().SetState(state); }

    // [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    static int Range(int minInclusive, int maxExclusive) { return Generator().Range(minInclusive, maxExclusive); }
    // [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive) { return Generator().Range(minInclusive, maxInclusive); }
    // [0, 1].
    static float value() { return Generator().value(); }
    static Vector3 insideUnitSphere() { return Generator().insideUnitSphere(); }
    static Vector3 onUnitSphere() { return Generator().onUnitSphere(); }
    static Vector2 insideUnitCircle() { return Generator().insideUnitCircle(); }
    static Quaternion rotation() { return Generator().rotation(); }

    static RandomGenerator& Generator();
};

}  // namespace vb
