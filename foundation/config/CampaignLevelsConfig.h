#pragma once
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "foundation/config/Bonus.h"
#include "foundation/config/MapConfig.h"

namespace Pellow {

// One campaign: its id, whether it loops or is a bonus campaign, its maps in play order and its bonus list.
class CampaignLevelsConfig : public vb::DataAsset {
public:
    bool DisplayLevelProgress = true;
    bool UseLevelOveride = false;
    // A level by name; unused by the game.
    std::string LevelOveride;
    std::string CampaignID;
    bool IsLoopable = false;
    bool IsBonusCampaign = false;
    std::vector<MapConfig*> Maps;
    std::vector<Bonus> BonusList;

    // The sum of LevelCount over Maps (unset maps count 0).
    int TotalLevels() const;
    // The same sum over all maps.
    int GetLevelCountInMap() const { return TotalLevels(); }
    // The first map whose SceneName equals the name exactly; nothing when none does.
    MapConfig* GetMapBySceneName(const std::string& sceneName) const;
    // One bonus entry per level, numbered 1 to TotalLevels, with no video.
    void RefreshBonusList();
    // True when at least one bonus entry still has no video.
    bool ValidateBonusEntries() const;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
