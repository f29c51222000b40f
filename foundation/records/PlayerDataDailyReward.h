#pragma once
#include <memory>
#include <optional>

#include "engine/core/DateTime.h"
#include "foundation/records/RecordJson.h"
#include "foundation/titledata/TitleDataReward.h"

namespace Pellow {

// One day of the player's copy of a daily-reward event. A copy made from the title data shares the
// title data's reward record.
struct PlayerDataDailyReward {
    std::shared_ptr<TitleDataReward> Reward = std::make_shared<TitleDataReward>();
    bool Claimed = false;
    bool Unlocked = false;
    std::optional<vb::DateTime> UnlockDate;

    void Serialize(vb::FieldIO& io) {
        if (!Reward) Reward = std::make_shared<TitleDataReward>();
        io("Reward", *Reward);
        io("Claimed", Claimed);
        io("Unlocked", Unlocked);
        io("UnlockDate", UnlockDate);
    }
};

}  // namespace Pellow
