#pragma once
#include <functional>

#include "economy/OneOffRewardType.h"
#include "foundation/errors/PellowError.h"

namespace Pellow {

// Asks the backend whether a once-only reward may still be claimed. The claim grants nothing itself:
// after a success the caller awards the reward and sets the player's flag.
class OneOffRewards {
public:
    // Returns at once; exactly one callback runs when the backend answers. Without a backend login the
    // claim is refused at once.
    void ClaimOneOffReward(OneOffRewardType rewardType, std::function<void()> onSuccess,
                           std::function<void(const PellowError&)> onFailure);
};

}  // namespace Pellow
