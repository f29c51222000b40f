#pragma once
#include "engine/core/Component.h"
#include "foundation/records/CampaignProgress.h"

namespace Pellow {

class CampaignLevelsConfig;

// The player's progress through the campaigns, kept in the profile save record. Registered as a
// service while it lives.
class CampaignService : public vb::Component {
public:
    static constexpr const char* cMigratedToEntityDataKey = "MigratedToEntityData";

    void Awake() override;
    void OnDestroy() override;

    // Once per start-up, after the main scene has loaded.
    void Init();
    // Moves progress kept in the old stored settings into the profile record, once.
    void MigrateLevelToEntityData();

    // The campaign's progress in the profile record; a fresh (not completed) one when it has none.
    CampaignProgress GetCampaignProgress(const CampaignLevelsConfig* campaign) const;

    bool initialised() const { return _initialised; }

private:
    bool _initialised = false;
};

}  // namespace Pellow
