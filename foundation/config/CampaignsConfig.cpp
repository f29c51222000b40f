/*
 * Ties the four campaign slots to their data, looks up maps in the main campaign and reports
 * campaign ids used more than once.
 */
#include "foundation/config/CampaignsConfig.h"

#include <utility>
#include <vector>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(CampaignsConfig);

void CampaignsConfig::Serialize(vb::FieldIO& io) {
    io("MainCampaign", MainCampaign);
    io("TutorialCampaign", TutorialCampaign);
    io("BonusCampaign", BonusCampaign);
    io("DevelopmentMainCampaign", DevelopmentMainCampaign);
}

MapConfig* CampaignsConfig::GetMapBySceneName(const std::string& sceneName) const {
    // The other three campaigns are not searched, so a tutorial or bonus scene gives null unless
    // the main campaign lists it too.
    return MainCampaign ? MainCampaign->GetMapBySceneName(sceneName) : nullptr;
}

void CampaignsConfig::ValidateCampaignIDs() const {
    if (!MainCampaign || !TutorialCampaign || !BonusCampaign || !DevelopmentMainCampaign) return;
    // Groups in order of each id's first appearance, members in campaign order.
    std::vector<std::pair<std::string, std::vector<const CampaignLevelsConfig*>>> groups;
    for (const CampaignLevelsConfig* campaign : {MainCampaign, BonusCampaign, DevelopmentMainCampaign, TutorialCampaign}) {
        // A linear search keeps the groups in order of first appearance, which a sorted map would
        // lose.
        auto it = groups.begin();
        while (it != groups.end() && it->first != campaign->CampaignID) ++it;
        if (it == groups.end()) {
            groups.push_back({campaign->CampaignID, {}});
            // The push may have reallocated the vector and invalidated the iterator, so it is
            // taken again from the end.
            it = std::prev(groups.end());
        }
        it->second.push_back(campaign);
    }
    for (const auto& [id, campaigns] : groups) {
        // With ids a, b, b, a in loop order, main and tutorial are logged first, then bonus and
        // development.
        if (campaigns.size() < 2) continue;
        for (const CampaignLevelsConfig* campaign : campaigns)
            vb::Log::Error(campaign->name() + " has non unique ID: " + id);
    }
}

}  // namespace Pellow
