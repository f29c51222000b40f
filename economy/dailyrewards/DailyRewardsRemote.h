#pragma once
#include <functional>

#include "engine/core/Routine.h"
#include "foundation/errors/PellowError.h"

namespace Pellow {

class ClientReadOnlyPlayerData;

// The backend's side of daily rewards. The game starts events locally; this asks the backend to.
class DailyRewardsRemote {
public:
    // On success the backend's record replaces the held one, which is saved. Ends once answered.
    vb::Routine StartNewAvailableDailyRewardEvent(ClientReadOnlyPlayerData& record, std::function<void()> onSuccess,
                                                  std::function<void(const PellowError&)> onFailure);
};

}  // namespace Pellow
