#pragma once
#include <string>

#include "engine/core/DataAsset.h"
#include "foundation/config/CampaignLevelsConfig.h"

namespace Pellow {

// The campaigns of the game: the looping main one, the tutorial a new player starts with, the bonus
// levels, and a development campaign the campaign service's id lookup knows.
class CampaignsConfig : public vb::DataAsset {
public:
    CampaignLevelsConfig* MainCampaign = nullptr;
    CampaignLevelsConfig* TutorialCampaign = nullptr;
    CampaignLevelsConfig* BonusCampaign = nullptr;
    CampaignLevelsConfig* DevelopmentMainCampaign = nullptr;

    // The first of the main campaign's maps whose SceneName equals the name exactly.
    MapConfig* GetMapBySceneName(const std::string& sceneName) const;
    // Logs an error for every campaign whose CampaignID another of the four shares, grouped by id in
    // the order main, bonus, development, tutorial. Does nothing while any of the four is unset.
    void ValidateCampaignIDs() const;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
