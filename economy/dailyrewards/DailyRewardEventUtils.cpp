/*
 * Decides which daily-reward event a player is in and which one comes next, working directly on
 * the player record and the title data passed in. The queries build on each other: starting an
 * event needs an available one, which in turn needs the player to have no active one. Pointers
 * returned here point into those lists, and saving a changed record is left to the caller.
 */
#include "economy/dailyrewards/DailyRewardEventUtils.h"

#include <algorithm>

namespace Pellow {

bool DailyRewardEventUtils::IsDailyRewardEventActive(const PlayerDataDailyRewardEvent& event) {
    return !event.Completed && !event.Expired;
}

PlayerDataDailyRewardEvent* DailyRewardEventUtils::GetPlayerActiveDailyRewardEvent(ReadOnlyPlayerData& data) {
    for (PlayerDataDailyRewardEvent& event : data.DailyRewardEvents)
        if (IsDailyRewardEventActive(event)) return &event;
    return nullptr;
}

bool DailyRewardEventUtils::IsPlayerInActiveDailyRewardEvent(ReadOnlyPlayerData& data) {
    return GetPlayerActiveDailyRewardEvent(data) != nullptr;
}

PTDDailyRewardEvent* DailyRewardEventUtils::GetNewAvailableDailyRewardEvent(PellowTitleData& titleData,
                                                                             ReadOnlyPlayerData& data) {
    if (titleData.DailyRewardEvents.empty()) return nullptr;
    if (IsPlayerInActiveDailyRewardEvent(data)) return nullptr;
    // Title-data order decides. With A, B and C offered and A already completed or expired, B is
    // returned.
    for (PTDDailyRewardEvent& offered : titleData.DailyRewardEvents) {
        const bool had = std::any_of(data.DailyRewardEvents.begin(), data.DailyRewardEvents.end(),
                                     [&](const PlayerDataDailyRewardEvent& mine) {
                                         return mine.DailyRewardEventID == offered.ID;
                                     });
        if (!had) return &offered;
    }
    return nullptr;
}

bool DailyRewardEventUtils::IsNewDailyRewardEventAvailable(PellowTitleData& titleData, ReadOnlyPlayerData& data) {
    return GetNewAvailableDailyRewardEvent(titleData, data) != nullptr;
}

bool DailyRewardEventUtils::StartNewDailyRewardEvent(PellowTitleData& titleData, ReadOnlyPlayerData& data) {
    PTDDailyRewardEvent* offered = GetNewAvailableDailyRewardEvent(titleData, data);
    if (!offered) return false;
    // Growing the list may move its elements, so look up event pointers again after this.
    data.DailyRewardEvents.emplace_back(*offered);
    return true;
}

}  // namespace Pellow
