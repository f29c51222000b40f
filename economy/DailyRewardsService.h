#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Pellow {

// Daily-reward events. Registered as a service while it lives.
class DailyRewardsService : public vb::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    // Finds the player's active daily-reward event from the read-only player data; offline the
    // player data holders stay empty, so there is none to find.
    vb::Routine InitDailyRewards();
    bool initialised() const { return _initialised; }

private:
    bool _initialised = false;
};

}  // namespace Pellow
