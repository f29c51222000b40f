#pragma once
#include <cstdint>

#include "engine/core/RandomGenerator.h"

namespace Pellow {

// The random numbers play draws from (blast margins, the pieces a backboard, wall or crate breaks into,
// their spin): a stream of its own, started afresh from the level's seed at its first attempt. What the
// interface, particles and sounds draw from the engine's stream on the way depends on what was played
// before (a win screen's count-up still running, a longer load), so play does not share it.
class PlayRandom {
public:
    static void Start(uint32_t seed) { Generator().InitState(seed); }
    static vb::RandomGenerator& Generator();
};

}  // namespace Pellow
