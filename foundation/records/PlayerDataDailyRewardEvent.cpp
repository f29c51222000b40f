/*
 * Creates a player's daily-reward event from a title-data event and declares its JSON fields.
 */
#include "foundation/records/PlayerDataDailyRewardEvent.h"

namespace Pellow {

PlayerDataDailyRewardEvent::PlayerDataDailyRewardEvent(PTDDailyRewardEvent& titleDataEvent)
    : DailyRewardEventID(titleDataEvent.ID), StartDate(vb::DateTime::UtcNow()) {
    // Each day points straight at an element of the event's Days, so those elements must outlive
    // this object and stay in place. Claimed and Unlocked belong to the day itself.
    for (auto& reward : titleDataEvent.Days) {
        PlayerDataDailyReward day;
        // Aliasing pointer: shares the title data's record without owning it.
        day.Reward = std::shared_ptr<TitleDataReward>(std::shared_ptr<TitleDataReward>(), &reward);
        Days.push_back(std::move(day));
    }
}

void PlayerDataDailyRewardEvent::Serialize(vb::FieldIO& io) {
    io("DailyRewardEventID", DailyRewardEventID);
    io("StartDate", StartDate);
    io("Days", Days);
    io("Completed", Completed);
    io("Expired", Expired);
}

}  // namespace Pellow
