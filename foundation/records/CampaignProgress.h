#pragma once
#include <optional>
#include <string>

#include "foundation/records/RecordJson.h"

namespace Pellow {

// How far the player has got in one campaign.
struct CampaignProgress {
    // A stored level beyond this is read as this (logged): no campaign is that long, and the level
    // after it still fits in an int.
    static constexpr int cMaxLevel = 1'000'000;

    std::optional<std::string> CampaignID;
    // Counted from 1.
    int CurrentLevel = 1;
    bool Completed = false;

    void Serialize(vb::FieldIO& io) {
        io("CampaignID", CampaignID);
        io("CurrentLevel", CurrentLevel);
        io("Completed", Completed);
    }
};

}  // namespace Pellow
