#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/records/PlayerDataDailyRewardEvent.h"
#include "foundation/records/ReadOnlyPlayerDataOneOffRewards.h"

namespace Pellow {

// What only the backend's code may change: daily-reward events, claimed mail gifts, one-off rewards.
// Stored as "readOnlyData"; never loaded offline.
class ReadOnlyPlayerData {
public:
    std::string ConvertToJson() const;
    static bool CreateFromJson(const std::string& json, ReadOnlyPlayerData& out, std::string* error = nullptr);
    void Serialize(vb::FieldIO& io);

    std::optional<std::string> TitleDataVersion;
    bool InitizedRemotely = false;
    std::vector<PlayerDataDailyRewardEvent> DailyRewardEvents;
    std::set<std::string> ClaimedMailGifts;
    ReadOnlyPlayerDataOneOffRewards OneOffRewards;
};

}  // namespace Pellow
