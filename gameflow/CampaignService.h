#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "foundation/records/CampaignProgress.h"

namespace Pellow {

class CampaignLevelsConfig;
class CampaignsConfig;
class ClientEntityData;
class GameController;
class LevelController;

// The player's progress through the campaigns, kept in the profile save record, and the timing of the
// bonus-campaign offer. Registered as a service while it lives.
class CampaignService : public vb::Component {
public:
    static constexpr const char* cMigratedToEntityDataKey = "MigratedToEntityData";
    // Progress as an older game version stored it.
    static constexpr const char* cLegacyLevelKey = "level";
    static constexpr const char* cSecondsBeforeFirstBonusOfferKey = "secondsBeforeFirstBonusOffer";
    static constexpr const char* cSecondsNeededForNextBonusOfferKey = "secondsNeededForNextBonusOffer";
    static constexpr const char* cTimeOfLastBonusOfferKey = "timeOfLastBonusOffer";

    void Awake() override;
    void OnDestroy() override;

    // Once per start-up, after the main scene has loaded: references, new campaigns, bonus timing.
    void Init();
    // Adds a progress record for every configured campaign the profile record does not know yet.
    void CheckForNewCampaigns();
    // Copies the bonus timing values of the remote configuration into the stored settings.
    void OnBonusManagerInit(bool status);
    // Moves progress kept under the old "level" setting into the profile record.
    void MigrateLevelToEntityData();

    int GetActiveCampaignProgress() const;
    void SetActiveCampaignProgress(int level);
    // The campaign's record; a fresh (level 1, not completed) one, after an error, when it has none.
    CampaignProgress GetCampaignProgress(const CampaignLevelsConfig* campaign) const;
    // The campaign's record in the profile, or nothing.
    CampaignProgress* FindCampaignProgress(const std::string& campaignID) const;
    void UpdateCampaignCompleteStatus();
    void SetActiveCampaignAsComplete();
    CampaignLevelsConfig* GetCampaignLevelsConfigFromID(const std::string& campaignID, bool productionCampaign) const;
    // The active campaign has been played through at least once.
    bool IsActiveCampaignComplete() const;

    bool IsBonusOfferReady() const;
    float SecondsBeforeFirstBonusOffer() const;
    float SecondsNeededForNextBonusOffer() const;
    float TimeSinceLastBonus() const;
    // Starts the bonus offer: raises OnBonusOfferRequested with the bonus campaign's id, for the
    // analytics event and the game flow that plays the wormhole's offer level.
    void ShowBonusOffer();
    vb::Event<const std::string&> OnBonusOfferRequested;
    CampaignLevelsConfig* GetBonusCampaign() const;
    void TrackBonusCampaignShown(const CampaignLevelsConfig* bonusCampaign);

    // The save-record holder; taken from the profile service by Init unless set before.
    void SetClientEntityData(ClientEntityData* data) { _clientEntityData = data; }
    void SetCampaignsConfig(CampaignsConfig* config) { _campaignsConfig = config; }
    CampaignsConfig* GetCampaignsConfig() const { return _campaignsConfig; }
    // Whole seconds the player has played in total, over every run: the play-time tracker's count
    // (a source set here replaces it).
    void SetPlayTimeSource(std::function<int64_t()> source) { _secondsPlayed = std::move(source); }
    int64_t TotalSecondsPlayed() const;

    bool initialised() const { return _initialised; }

private:
    CampaignLevelsConfig* ActiveCampaign() const;
    void SaveProfile() const;

    CampaignsConfig* _campaignsConfig = nullptr;
    ClientEntityData* _clientEntityData = nullptr;
    vb::Ref<LevelController> _levelController;
    vb::Ref<GameController> _gameController;
    std::function<int64_t()> _secondsPlayed;
    int _remoteSubscription = 0;
    bool _initialised = false;
};

}  // namespace Pellow
