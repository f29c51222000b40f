#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/records/PlayerDataDailyReward.h"
#include "foundation/titledata/PTDDailyRewardEvent.h"

namespace Pellow {

// The player's copy of a title-data daily-reward event.
class PlayerDataDailyRewardEvent {
public:
    // For reading JSON.
    PlayerDataDailyRewardEvent() = default;
    // Started now (the system's UTC clock), one locked, unclaimed day per reward of the event; each day
    // refers to the event's own reward record.
    explicit PlayerDataDailyRewardEvent(PTDDailyRewardEvent& titleDataEvent);

    void Serialize(vb::FieldIO& io);

    std::optional<std::string> DailyRewardEventID;
    vb::DateTime StartDate;
    std::vector<PlayerDataDailyReward> Days;
    bool Completed = false;
    bool Expired = false;
};

}  // namespace Pellow
