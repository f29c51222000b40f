#include "gameflow/CampaignService.h"

#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "foundation/services/Service.h"
#include "online/backend/ProfileService.h"

namespace Pellow {

VB_COMPONENT(CampaignService);

using ServiceLocator::Service;

void CampaignService::Awake() { Service<CampaignService>::Register(this); }

void CampaignService::OnDestroy() { Service<CampaignService>::Unregister(this, true); }

void CampaignService::Init() { _initialised = true; }

void CampaignService::MigrateLevelToEntityData() {
    // This build never stored progress the old way: there is nothing to move.
    vb::StoredSettings::SetString(cMigratedToEntityDataKey, "true");
}

CampaignProgress CampaignService::GetCampaignProgress(const CampaignLevelsConfig* campaign) const {
    CampaignProgress progress;
    if (!campaign) return progress;
    progress.CampaignID = campaign->CampaignID;
    auto* profile = Service<ProfileService>::Get();
    auto* info = profile ? profile->ClientPlayerInfo() : nullptr;
    auto* data = info ? info->ClientEntityData().Data() : nullptr;
    if (!data) return progress;
    for (const auto& p : data->CampaignProgress)
        if (p.CampaignID && *p.CampaignID == campaign->CampaignID) return p;
    return progress;
}

}  // namespace Pellow
