#pragma once
#include "engine/core/FieldIO.h"

namespace Pellow {

// Rewards given only once.
struct ReadOnlyPlayerDataOneOffRewards {
    bool FacebookLoginReward = false;

    void Serialize(vb::FieldIO& io) { io("FacebookLoginReward", FacebookLoginReward); }
};

}  // namespace Pellow
