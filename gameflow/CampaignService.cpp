/*
 * Reads and changes the player's campaign records in the profile's save data and decides when a
 * bonus campaign may be offered. Awake supplies the campaign list, and Init must follow before
 * progress works, since it fetches the level controller that names the active campaign and the
 * holder of the records. Progress changes go straight into those records and are then saved. The
 * bonus timing lives apart from them, in the stored settings, and is measured in seconds played.
 * Without a holder or an active campaign, progress reads as 0 and writes do nothing.
 */
#include "gameflow/CampaignService.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/GameConfig.h"
#include "foundation/records/ClientEntityData.h"
#include "foundation/records/ProfileEntityData.h"
#include "foundation/services/Service.h"
#include "foundation/time/TimeTracker.h"
#include "gameflow/GameController.h"
#include "gameflow/LevelController.h"
#include "liveops/Murrow_RC.h"
#include "online/backend/ProfileService.h"

namespace Pellow {

VB_COMPONENT(CampaignService);

using ServiceLocator::Service;

void CampaignService::Awake() {
    Service<CampaignService>::Register(this);
    // A list set before Awake is kept, so the configured one is only the default.
    if (!_campaignsConfig) _campaignsConfig = ConfigFinder::Instance()->CampaignsConfig();
}

void CampaignService::OnDestroy() {
    // The pending callback captures this object, so it is cancelled before the object goes. Zero
    // means that nothing is pending.
    if (_remoteSubscription) Murrow_RC::CancelWhenRunEnded(_remoteSubscription);
    Service<CampaignService>::Unregister(this, true);
}

void CampaignService::Init() {
    _levelController = Service<LevelController>::Get();
    _gameController = Service<GameController>::Get();
    if (!_clientEntityData)
        if (auto* profile = Service<ProfileService>::Get(); profile && profile->ClientPlayerInfo())
            _clientEntityData = &profile->ClientPlayerInfo()->ClientEntityData();
    // Needs the record holder fetched just above; without it no campaign could be added.
    CheckForNewCampaigns();
    // Whatever the outcome of the remote run, the values it has (or the fallbacks) apply from then on.
    _remoteSubscription = Murrow_RC::WhenRunEnded(this, [this](bool status) {
        _remoteSubscription = 0;
        OnBonusManagerInit(status);
    });
    _initialised = true;
}

// The run's status is ignored: a value is copied whenever the remote side has it, and a missing
// one leaves the stored setting as it was.
void CampaignService::OnBonusManagerInit(bool) {
    for (const char* key : {cSecondsBeforeFirstBonusOfferKey, cSecondsNeededForNextBonusOfferKey})
        if (Murrow_RC::HasInt(key)) vb::StoredSettings::SetInt(key, Murrow_RC::GetInt(key));
}

void CampaignService::SaveProfile() const {
    if (_clientEntityData) _clientEntityData->Save();
}

CampaignLevelsConfig* CampaignService::ActiveCampaign() const {
    return _levelController ? _levelController->ActiveCampaign() : nullptr;
}

// Appending can move the records in memory, so pointers from FindCampaignProgress must not be kept
// across this call.
void CampaignService::CheckForNewCampaigns() {
    ProfileEntityData* data = _clientEntityData ? _clientEntityData->Data() : nullptr;
    if (!data || !_campaignsConfig) return;
    std::vector<std::string> known;
    for (const auto& p : data->CampaignProgress)
        if (p.CampaignID) known.push_back(*p.CampaignID);
    for (CampaignLevelsConfig* c : {_campaignsConfig->MainCampaign, _campaignsConfig->BonusCampaign,
                                    _campaignsConfig->TutorialCampaign, _campaignsConfig->DevelopmentMainCampaign}) {
        if (!c || std::find(known.begin(), known.end(), c->CampaignID) != known.end()) continue;
        // Noting the ID at once gives two slots that share a campaign a single record.
        known.push_back(c->CampaignID);
        CampaignProgress progress;
        progress.CampaignID = c->CampaignID;
        data->CampaignProgress.push_back(progress);
        vb::Log::Info("[CampaignService] Found new campaign with ID: " + c->CampaignID + " , adding to EntityData");
    }
    SaveProfile();
}

// Only fills records that already exist, so CheckForNewCampaigns has to come first. The marker set
// at the end is not read here: a second call would write the old level over newer progress.
void CampaignService::MigrateLevelToEntityData() {
    int legacy = vb::StoredSettings::GetInt(cLegacyLevelKey, 0);
    // A player who never finished the first level has nothing to move; the marker stays unset.
    if (legacy < 2) return;
    ProfileEntityData* data = _clientEntityData ? _clientEntityData->Data() : nullptr;
    if (data && _campaignsConfig) {
        CampaignLevelsConfig* main = _campaignsConfig->MainCampaign;
        CampaignLevelsConfig* tutorial = _campaignsConfig->TutorialCampaign;
        for (auto& p : data->CampaignProgress) {
            if (!p.CampaignID) continue;
            // An old level of 5 becomes level 3 of the main campaign and marks the tutorial
            // complete. An old level of 2 leaves the main campaign alone and puts the tutorial at
            // level 2, still open.
            if (main && *p.CampaignID == main->CampaignID && legacy >= 3) {
                // The old numbering counted the two tutorial levels first.
                p.CurrentLevel = legacy - 2;
                vb::Log::Info("[CampaignService] Found progress, migrating to Client EntityData with level: " +
                              std::to_string(p.CurrentLevel));
            } else if (tutorial && *p.CampaignID == tutorial->CampaignID) {
                if (legacy >= 3) {
                    p.Completed = true;
                    p.CurrentLevel = tutorial->TotalLevels();
                } else {
                    p.CurrentLevel = legacy;
                    p.Completed = false;
                }
                vb::Log::Info("data.CurrentLevel = " + std::to_string(p.CurrentLevel));
            }
        }
    }
    SaveProfile();
    vb::StoredSettings::SetString(cMigratedToEntityDataKey, "true");
}

// The pointer leads into the profile's own list, so writing through it changes the save data, but
// nothing is stored until SaveProfile runs.
CampaignProgress* CampaignService::FindCampaignProgress(const std::string& campaignID) const {
    ProfileEntityData* data = _clientEntityData ? _clientEntityData->Data() : nullptr;
    if (!data) return nullptr;
    for (auto& p : data->CampaignProgress)
        if (p.CampaignID && *p.CampaignID == campaignID) return &p;
    return nullptr;
}

// Levels count from 1, so 0 tells the caller that there is no active campaign or no record for it.
int CampaignService::GetActiveCampaignProgress() const {
    CampaignLevelsConfig* active = ActiveCampaign();
    CampaignProgress* p = active ? FindCampaignProgress(active->CampaignID) : nullptr;
    return p ? p->CurrentLevel : 0;
}

// The level is taken as given, with no range check, and the Completed flag stays as it is, so
// moving back to an earlier level does not reopen a finished campaign.
void CampaignService::SetActiveCampaignProgress(int level) {
    CampaignLevelsConfig* active = ActiveCampaign();
    ProfileEntityData* data = _clientEntityData ? _clientEntityData->Data() : nullptr;
    if (!active || !data) return;
    for (auto& p : data->CampaignProgress) {
        if (!p.CampaignID || *p.CampaignID != active->CampaignID) continue;
        p.CurrentLevel = level;
        SaveProfile();
        vb::Log::Info("[CampaignService] Setting campaign progress to: " + std::to_string(level));
    }
}

// Hands out a copy: changing it does not reach the profile, and a fresh record made for an unknown
// campaign is not added to it.
CampaignProgress CampaignService::GetCampaignProgress(const CampaignLevelsConfig* campaign) const {
    CampaignProgress fresh;
    if (!campaign) return fresh;
    fresh.CampaignID = campaign->CampaignID;
    if (CampaignProgress* p = FindCampaignProgress(campaign->CampaignID)) {
        vb::Log::Info("[CampaignService] " + campaign->name() + " progress is: " + std::to_string(p->CurrentLevel));
        return *p;
    }
    vb::Log::Error("[CampaignService] Campaign not found! " + campaign->name() + ", id: " + campaign->CampaignID);
    return fresh;
}

void CampaignService::UpdateCampaignCompleteStatus() {
    CampaignLevelsConfig* active = ActiveCampaign();
    CampaignProgress* p = active ? FindCampaignProgress(active->CampaignID) : nullptr;
    if (!p) return;
    // Complete once the next level lies past the last playable one, so that the campaign's last
    // playable level is played before the hand-over (with or without the wormhole slots).
    int total = _levelController ? _levelController->TotalLevelsInActiveCampaign() : active->TotalLevels();
    // With 2 playable levels, progress 2 leaves the campaign open and progress 3 completes it. The
    // progress must therefore be raised before this check, as GameController does after a win.
    if (p->CurrentLevel > total) SetActiveCampaignAsComplete();
}

// GameController reads this flag after a win to hand a campaign that does not loop over to the
// main one.
void CampaignService::SetActiveCampaignAsComplete() {
    CampaignLevelsConfig* active = ActiveCampaign();
    ProfileEntityData* data = _clientEntityData ? _clientEntityData->Data() : nullptr;
    if (!active || !data) return;
    for (auto& p : data->CampaignProgress) {
        if (!p.CampaignID || *p.CampaignID != active->CampaignID) continue;
        p.Completed = true;
        vb::Log::Info("[CampaignService] Setting campaign: " + active->CampaignID);
    }
    SaveProfile();
}

// The production flag picks which slots are searched: main and bonus, or the development campaign
// alone. The tutorial is not searched, so its ID ends in the error and the main campaign, which
// may itself be null.
CampaignLevelsConfig* CampaignService::GetCampaignLevelsConfigFromID(const std::string& id, bool production) const {
    if (!_campaignsConfig) return nullptr;
    auto matches = [&](CampaignLevelsConfig* c) { return c && c->CampaignID == id; };
    if (production) {
        if (matches(_campaignsConfig->MainCampaign)) return _campaignsConfig->MainCampaign;
        if (matches(_campaignsConfig->BonusCampaign)) return _campaignsConfig->BonusCampaign;
    } else if (matches(_campaignsConfig->DevelopmentMainCampaign)) {
        return _campaignsConfig->DevelopmentMainCampaign;
    }
    vb::Log::Error("[CampaignService] Campaign with ID: " + id + " not found! Loading default..");
    return _campaignsConfig->MainCampaign;
}

// Goes by the playthrough count and not by the stored Completed flag.
bool CampaignService::IsActiveCampaignComplete() const {
    // The playthrough count follows from the current level and the campaign's numbering.
    return _gameController && _levelController && _levelController->PlaythroughCount() > 0;
}

// A source that was set wins over the tracker.
int64_t CampaignService::TotalSecondsPlayed() const {
    if (_secondsPlayed) return _secondsPlayed();
    if (TimeTracker* tracker = Service<TimeTracker>::Get()) return tracker->GetTotalSecondsPlayed();
    // Without a tracker only this run is known.
    return static_cast<int64_t>(vb::Time::unscaledTime());
}

// The stored remote value comes first, then the game configuration, then the constant. Remote
// values are stored as integers, so they are whole seconds.
float CampaignService::SecondsBeforeFirstBonusOffer() const {
    if (vb::StoredSettings::HasKey(cSecondsBeforeFirstBonusOfferKey))
        return static_cast<float>(vb::StoredSettings::GetInt(cSecondsBeforeFirstBonusOfferKey));
    GameConfig* config = ConfigFinder::Instance()->GameConfig();
    return config ? config->SecondsBeforeFirstBonusOfferFallback : 200.0f;
}

float CampaignService::SecondsNeededForNextBonusOffer() const {
    if (vb::StoredSettings::HasKey(cSecondsNeededForNextBonusOfferKey))
        return static_cast<float>(vb::StoredSettings::GetInt(cSecondsNeededForNextBonusOfferKey));
    GameConfig* config = ConfigFinder::Instance()->GameConfig();
    return config ? config->SecondsNeededForNextBonusOfferFallback : 120.0f;
}

float CampaignService::TimeSinceLastBonus() const {
    // Before any offer was recorded the last time reads as 0, so the result is the whole time
    // played.
    return static_cast<float>(TotalSecondsPlayed()) - vb::StoredSettings::GetFloat(cTimeOfLastBonusOfferKey, 0.0f);
}

// Both waits must be over, the first inclusive and the second strict. With 200 and 120 seconds,
// the first offer is ready at 200 played; once shown then, the next is not ready at 320 but is at
// 321.
bool CampaignService::IsBonusOfferReady() const {
    if (SecondsBeforeFirstBonusOffer() > static_cast<float>(TotalSecondsPlayed())) return false;
    return TimeSinceLastBonus() > SecondsNeededForNextBonusOffer();
}

// Does not restart the wait; TrackBonusCampaignShown does. Without a bonus campaign the event
// still goes out, with an empty ID.
void CampaignService::ShowBonusOffer() {
    CampaignLevelsConfig* bonus = GetBonusCampaign();
    OnBonusOfferRequested.Invoke(bonus ? bonus->CampaignID : std::string());
}

// Not a plain getter, though const: it removes the mark that TrackBonusCampaignShown left, so a
// second call finds none.
CampaignLevelsConfig* CampaignService::GetBonusCampaign() const {
    CampaignLevelsConfig* bonus = _campaignsConfig ? _campaignsConfig->BonusCampaign : nullptr;
    if (bonus && vb::StoredSettings::HasKey(bonus->CampaignID)) {
        vb::StoredSettings::DeleteKey(bonus->CampaignID);
        vb::Log::Info("[CampaignService] All bonuses shown, restarting bonus progress");
    }
    return bonus;
}

void CampaignService::TrackBonusCampaignShown(const CampaignLevelsConfig* bonusCampaign) {
    // The wait restarts even when no campaign is given; only the mark needs one, as its ID is the
    // settings key.
    vb::StoredSettings::SetFloat(cTimeOfLastBonusOfferKey, static_cast<float>(TotalSecondsPlayed()));
    if (bonusCampaign) vb::StoredSettings::SetString(bonusCampaign->CampaignID, "Shown");
}

}  // namespace Pellow
