/*
 * Registers a campaign asset and answers questions about its maps. TotalLevels is the base figure:
 * RefreshBonusList sizes the bonus list from it, and ValidateBonusEntries then tells whether
 * videos are still to be filled in.
 */
#include "foundation/config/CampaignLevelsConfig.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "foundation/config/MapConfig.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(CampaignLevelsConfig);

void CampaignLevelsConfig::Serialize(vb::FieldIO& io) {
    io("DisplayLevelProgress", DisplayLevelProgress);
    io("UseLevelOveride", UseLevelOveride);
    io("LevelOveride", LevelOveride);
    io("CampaignID", CampaignID);
    io("IsLoopable", IsLoopable);
    io("IsBonusCampaign", IsBonusCampaign);
    io("Maps", Maps);
    io("BonusList", BonusList);
}

int CampaignLevelsConfig::TotalLevels() const {
    // Counts are range-checked at start-up; a count out of range here still never overflows the sum.
    long long total = 0;
    // Clamping comes before adding, so a LevelCount of -3 adds 0 and cannot cancel another map's
    // levels.
    for (const MapConfig* map : Maps)
        if (map) total += std::clamp(map->LevelCount, 0, MapConfig::kMaxLevels);
    // The cap, 1073741824, fits an int, so the narrowing cast cannot overflow.
    return static_cast<int>(std::min<long long>(total, 1 << 30));
}

MapConfig* CampaignLevelsConfig::GetMapBySceneName(const std::string& sceneName) const {
    for (MapConfig* map : Maps)
        if (map && map->SceneName == sceneName) return map;
    return nullptr;
}

void CampaignLevelsConfig::RefreshBonusList() {
    // Rebuilds from nothing, so videos already entered are lost. Maps of 3 and 2 levels give
    // entries 1 to 5.
    BonusList.clear();
    int total = TotalLevels();
    for (int level = 1; level <= total; ++level) BonusList.push_back(Bonus{level, ""});
}

bool CampaignLevelsConfig::ValidateBonusEntries() const {
    // An empty list gives false.
    return std::any_of(BonusList.begin(), BonusList.end(), [](const Bonus& b) { return b.BonusVideo.empty(); });
}

}  // namespace Pellow
