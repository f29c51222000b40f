#pragma once
#include "foundation/records/PlayerDataDailyRewardEvent.h"
#include "foundation/records/ReadOnlyPlayerData.h"
#include "foundation/titledata/PellowTitleData.h"

namespace Pellow {

// The rules that choose a player's daily-reward event; the backend applies the same ones.
class DailyRewardEventUtils {
public:
    // Neither completed nor expired.
    static bool IsDailyRewardEventActive(const PlayerDataDailyRewardEvent& event);
    // The first active event of the player, or nothing.
    static PlayerDataDailyRewardEvent* GetPlayerActiveDailyRewardEvent(ReadOnlyPlayerData& data);
    static bool IsPlayerInActiveDailyRewardEvent(ReadOnlyPlayerData& data);

    // Only once every event of the player is completed or expired: the first title-data event the
    // player has never had. Events are never repeated.
    static PTDDailyRewardEvent* GetNewAvailableDailyRewardEvent(PellowTitleData& titleData, ReadOnlyPlayerData& data);
    static bool IsNewDailyRewardEventAvailable(PellowTitleData& titleData, ReadOnlyPlayerData& data);
    // Appends the player's copy of the available event, started now; false (and nothing changed)
    // when none is available.
    static bool StartNewDailyRewardEvent(PellowTitleData& titleData, ReadOnlyPlayerData& data);
};

}  // namespace Pellow
