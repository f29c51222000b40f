/*
 * Runs the daily login streak and the player's current daily-reward event. Start fetches the
 * services, InitDailyRewards then picks or starts an event, and a reported connection restores the
 * unlock times from the data store. From there CheckForRewardProgress compares the clock with the
 * next UTC midnight and either adds a day to the streak or resets it. The event itself lives in
 * the player's read-only record, and this class keeps just its id, while the streak and last
 * unlock time are stored under their own keys. The popup is reached through events and claims its
 * non-currency days through ClaimRewardForDay.
 */
#include "economy/dailyrewards/DailyRewardsService.h"

#include <algorithm>

#include "economy/EconomyService.h"
#include "economy/dailyrewards/DailyRewardEventUtils.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/config/CatalogBaseConfig.h"
#include "foundation/inventory/ClientInventory.h"
#include "foundation/loading/LoadingController.h"
#include "foundation/records/ClientReadOnlyPlayerData.h"
#include "foundation/services/Service.h"
#include "foundation/storage/DataStore.h"
#include "foundation/time/TimeService.h"
#include "foundation/titledata/TitleDataService.h"
#include "gameflow/GameController.h"
#include "online/backend/ProfileService.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"
#include "ui/menu/MainMenuViewModel.h"

namespace Pellow {

VB_COMPONENT(DailyRewardsService);

using ServiceLocator::Service;

bool DailyRewardsService::FeatureEnabled() const {
    return TitleDataService::PellowTitleData().Features.DailyRewardsEnabled;
}

void DailyRewardsService::Awake() { Service<DailyRewardsService>::Register(this); }

void DailyRewardsService::Start() {
    // With the feature off the service pointers stay null, so ReadOnlyRecord finds no record and
    // InitDailyRewards ends up hiding the button.
    if (!FeatureEnabled()) return;
    _started = true;
    _dataStore = Service<DataStore>::Get();
    _networkService = Service<NetworkService>::Get();
    _profileService = Service<ProfileService>::Get();
    _gameController = Service<GameController>::Get();
    _loadingController = Service<LoadingController>::Get();
    _dayStreak = _dataStore ? _dataStore->GetInt(cConsecutiveDaysKey) : 0;
    if (_networkService)
        _networkService->OnNetworkServiceStatusChanged.Subscribe(
            this, [this](NetworkService::ConnectionType connection) { OnNetworkServiceStatusChanged(connection); });
    // Switching debug time can move the clock past an unlock, so the check runs again at once.
    _debugTimeSubscription = TimeService::UsingTimeServiceDebugTime.Subscribe(this, [this] { CheckForRewardProgress(); });
    CheckClaimedAmount();
}

void DailyRewardsService::OnDestroy() {
    Service<DailyRewardsService>::Unregister(this, true);
    // -1 means Start never subscribed, as when the feature is off.
    if (_debugTimeSubscription >= 0) TimeService::UsingTimeServiceDebugTime -= _debugTimeSubscription;
    _debugTimeSubscription = -1;
    // The network subscription ends with this component's life.
}

void DailyRewardsService::Update() {
    // A day that unlocks while the popup is open replays its count-up.
    if (_rewardScreenActive) CheckForRewardProgress();
}

// Null when the profile service, the player info or the record's data is missing. Callers rely on
// this and dereference Data() without a check of their own.
ClientReadOnlyPlayerData* DailyRewardsService::ReadOnlyRecord() const {
    if (!_profileService || !_profileService->ClientPlayerInfo()) return nullptr;
    ClientReadOnlyPlayerData& record = _profileService->ClientPlayerInfo()->ClientReadOnlyPlayerData();
    return record.Data() ? &record : nullptr;
}

PlayerDataDailyRewardEvent* DailyRewardsService::ActiveDailyRewardEvent() const {
    // No id is held until InitDailyRewards has found or started an event, so nothing can be shown
    // or claimed before that.
    if (!_activeEventId) return nullptr;
    ClientReadOnlyPlayerData* record = ReadOnlyRecord();
    if (!record) return nullptr;
    for (PlayerDataDailyRewardEvent& event : record->Data()->DailyRewardEvents)
        if (event.DailyRewardEventID == _activeEventId && DailyRewardEventUtils::IsDailyRewardEventActive(event))
            return &event;
    return nullptr;
}

void DailyRewardsService::ShowDailyRewardsButton(bool shown) {
    // Kept even when there is no menu yet, so the state can still be read later through
    // DailyRewardsButtonShown.
    _buttonShown = shown;
    if (auto* ui = Service<UIService>::Get())
        if (ViewStack* stack = ui->ViewStack())
            if (auto* menu = stack->GetViewModel<MainMenuViewModel>()) menu->ShowDailyRewardsButton(shown);
    DailyRewardsButtonChanged.Invoke(shown);
}

// Must run after Start, which fetches the profile service. It has no waits and finishes in one go.
vb::Routine DailyRewardsService::InitDailyRewards() {
    ClientReadOnlyPlayerData* record = ReadOnlyRecord();
    _activeEventId.reset();
    if (record) {
        ReadOnlyPlayerData& data = *record->Data();
        if (PlayerDataDailyRewardEvent* active = DailyRewardEventUtils::GetPlayerActiveDailyRewardEvent(data)) {
            _activeEventId = active->DailyRewardEventID;
            vb::Log::Info("Already is in an active DailyRewardEvent '" + active->DailyRewardEventID.value_or("") + "'");
            ShowDailyRewardsButton(true);
        } else {
            vb::Log::Info("NOT already in active DailyRewardsEvent");
            PellowTitleData& titleData = TitleDataService::PellowTitleData();
            if (DailyRewardEventUtils::IsNewDailyRewardEventAvailable(titleData, data)) {
                vb::Log::Info("New DailyReward Event is avalible to begin..");
                DailyRewardEventUtils::StartNewDailyRewardEvent(titleData, data);
                // Saved right after the start, so the next launch finds this event active instead
                // of starting it again.
                record->SaveLocally();
                if (auto* started = DailyRewardEventUtils::GetPlayerActiveDailyRewardEvent(*record->Data()))
                    _activeEventId = started->DailyRewardEventID;
                ShowDailyRewardsButton(true);
                // A new event begins with a streak of 0 and its first unlock at the next UTC
                // midnight, whatever streak was left from the event before.
                ResetRewards();
            }
        }
        // Comes after the streak reset and before the button check below: an event that expires
        // here stops being active, and the button shown above is hidden again.
        CheckDailyRewardExpiry();
    }
    if (!ActiveDailyRewardEvent()) {
        vb::Log::Info("Player not in daily reward event, hiding the daily rewards button");
        ShowDailyRewardsButton(false);
    }
    CheckClaimedAmount();
    _initialised = true;
    co_return;
}

void DailyRewardsService::CheckDailyRewardExpiry() {
    PlayerDataDailyRewardEvent* event = ActiveDailyRewardEvent();
    if (!event) return;
    // Both conditions are needed. An event started on 1 May can expire after the same time on 29
    // May, but a streak of 1 or more keeps it alive past that date.
    if (TimeService::TimeNow() > event->StartDate.AddDays(cEventLifetimeDays) && _dayStreak == 0) {
        event->Expired = true;
        if (ClientReadOnlyPlayerData* record = ReadOnlyRecord()) record->SaveLocally();
    }
}

void DailyRewardsService::SetDayStreak(int days) {
    _dayStreak = days;
    if (_dataStore) _dataStore->SetInt(cConsecutiveDaysKey, days);
}

vb::TimeSpan DailyRewardsService::TimeUntilNextUnlock() const { return _nextUnlockDateTime - TimeService::TimeNow(); }

void DailyRewardsService::OnNetworkServiceStatusChanged(NetworkService::ConnectionType connection) {
    if (connection != NetworkService::ConnectionType::Connected) return;
    // Unix seconds kept in 64 bits: a 32-bit record would wrap in January 2038.
    const int64_t stored = _dataStore ? _dataStore->GetLong(cLastUnlockTimeKey) : -1;
    // -1 counts as no stored unlock, which is also the case without a data store. The clock then
    // starts now and the streak is left as it is.
    if (stored == -1) {
        SetNextUnlockTime();
        return;
    }
    _lastUnlockDateTime = vb::DateTime::FromUnixSeconds(stored);
    // Must come before the check. Against the initial, earliest possible unlock time the player
    // would seem to have been away for a very long time, and the streak would be reset.
    SetUnlockTimeToMidnight();
    CheckForRewardProgress();
}

// Counts now as the latest unlock, stores it for the next session and reopens the unlock check by
// clearing _settingRewardTime.
void DailyRewardsService::SetNextUnlockTime() {
    _lastUnlockDateTime = TimeService::TimeNow();
    if (_dataStore) _dataStore->SetLong(cLastUnlockTimeKey, _lastUnlockDateTime.ToUnixSeconds());
    SetUnlockTimeToMidnight();
    _settingRewardTime = false;
}

void DailyRewardsService::SetUnlockTimeToMidnight() {
    const vb::DateTime next = _lastUnlockDateTime.AddDays(1);
    // The day is added before the time is cut off, so month ends work out: 31 January 15:00 gives
    // 1 February 00:00 UTC.
    _nextUnlockDateTime = vb::DateTime(next.Year(), next.Month(), next.Day(), 0, 0, 0, 0, vb::DateTimeKind::Utc);
}

void DailyRewardsService::CheckForRewardProgress() {
    // Blocks a second unlock or reset until SetNextUnlockTime has moved the next unlock forward.
    // Update can call this each frame while the popup is open.
    if (_settingRewardTime) return;
    const vb::DateTime now = TimeService::TimeNow();
    if (!(now > _nextUnlockDateTime)) return;
    // Whole days past the unlock. With the unlock at 2 May 00:00, a return on 2 May at 09:00 gives
    // 0 and adds a day, while 3 May at 08:00 is 32 hours late, gives 1 and resets the streak.
    const int lateDays = (now - _nextUnlockDateTime).Days();
    if (lateDays == 0) {
        vb::Log::Info("Returned within the reward window, granting award.");
        _settingRewardTime = true;
        vb::StartRoutine(this, RewardUnlocked());
    } else {
        vb::Log::Info("Exceeded reward window by: " + std::to_string(lateDays) + " days");
        _settingRewardTime = true;
        ResetRewards();
    }
}

vb::Routine DailyRewardsService::RewardUnlocked() {
    // The unlock time and streak are stored before the waits below, so the day is kept even if the
    // routine never gets to show the popup.
    SetNextUnlockTime();
    SetDayStreak(_dayStreak + 1);
    DayStreakChanged.Invoke();
    while (!ActiveDailyRewardEvent()) co_await vb::WaitForNextFrame();
    // Start may have run before these services were registered, so the lookup is repeated each
    // frame until it succeeds.
    while (!_gameController) {
        _gameController = Service<GameController>::Get();
        if (!_gameController) co_await vb::WaitForNextFrame();
    }
    while (!_loadingController) {
        _loadingController = Service<LoadingController>::Get();
        if (!_loadingController) co_await vb::WaitForNextFrame();
    }
    while (!_loadingController->AllScenesLoaded()) co_await vb::WaitForNextFrame();
    // During an attempt the unlocked day waits for the player.
    if (!_gameController->IsGameInProgress()) ShowDailyRewards();
}

void DailyRewardsService::ResetRewards() {
    SetNextUnlockTime();
    SetDayStreak(0);
    DayStreakChanged.Invoke();
}

void DailyRewardsService::ShowDailyRewards() {
    if (_rewardScreenActive) {
        // An open popup is not opened twice. This is how a day unlocked while it is open reaches
        // it.
        CountUpReplayRequested.Invoke();
        return;
    }
    CheckForRewardProgress();
    // The check above may have started RewardUnlocked, which can open the popup itself. Going on
    // would raise ShowRequested a second time.
    if (_rewardScreenActive) return;
    PlayerDataDailyRewardEvent* event = ActiveDailyRewardEvent();
    if (!event) {
        vb::Log::Warning("No daily-reward event to show");
        return;
    }
    if (!ShowRequested.HasSubscribers()) {
        // Without a popup to open, the screen must not count as open (later presses would only replay).
        vb::Log::Warning("No daily-rewards popup to show the event in");
        return;
    }
    // Set before the event is raised, so a subscriber that calls back in gets a replay instead of
    // a second opening. This class never clears it; that is left to SetRewardScreenActive.
    _rewardScreenActive = true;
    ShowRequested.Invoke(*event);
}

void DailyRewardsService::CheckClaimedAmount() {
    PlayerDataDailyRewardEvent* event = ActiveDailyRewardEvent();
    if (!event) return;
    const auto& days = event->Days;
    // An event without days passes too, because all_of is true for an empty list.
    if (!std::all_of(days.begin(), days.end(), [](const PlayerDataDailyReward& day) { return day.Claimed; })) return;
    ShowDailyRewardsButton(true);
    // From here on ActiveDailyRewardEvent no longer returns this event, so callers must not look
    // it up again to finish their work.
    event->Completed = true;
    vb::Log::Error("All rewards claimed: " + event->DailyRewardEventID.value_or(""));
}

// The day is a zero-based index: an event of 7 days takes 0 to 6. Each refusal leaves the day
// unclaimed and reports false through onComplete as well as the return value.
bool DailyRewardsService::ClaimRewardForDay(int day, const std::function<void(bool)>& onComplete) {
    auto finish = [&](bool granted) {
        if (onComplete) onComplete(granted);
        return granted;
    };
    PlayerDataDailyRewardEvent* event = ActiveDailyRewardEvent();
    if (!event || day < 0 || day >= static_cast<int>(event->Days.size())) {
        vb::Log::Error("No day " + std::to_string(day) + " of an active daily-reward event to claim");
        return finish(false);
    }
    PlayerDataDailyReward& reward = event->Days[static_cast<size_t>(day)];
    const std::string dayName = "Daily reward day " + std::to_string(day);
    if (reward.Claimed) {
        vb::Log::Warning(dayName + " is already claimed");
        return finish(false);
    }
    if (reward.Reward && reward.Reward->IsCurrency) {
        vb::Log::Error(dayName + " is currency: the daily-rewards popup credits it");
        return finish(false);
    }
    // A day without a reward or without an item id ends up with an empty id, finds no config and
    // is refused below.
    const std::string id = reward.Reward ? reward.Reward->CatalogItemID.value_or("") : "";
    auto* economy = Service<EconomyService>::Get();
    ClientPlayerInfo* player = _profileService ? _profileService->ClientPlayerInfo() : nullptr;
    CatalogBaseConfig* config = economy && !id.empty() ? economy->GetItemConfig(id) : nullptr;
    const CatalogItemType kind = config ? config->ItemType : CatalogItemType::Unknown;
    // Only characters and containers have a local grant in the inventory.
    if (!config || !player || (kind != CatalogItemType::Character && kind != CatalogItemType::Container)) {
        vb::Log::Error(dayName + ": item '" + id + "' (" + vb::EnumToString(kind) +
                       ") cannot be granted here; the day stays claimable");
        return finish(false);
    }
    ClientInventory& inventory = player->ClientInventory();
    {
        // The item, in the stored inventory, and the day's claim reach the save together.
        vb::StoredSettings::Batch batch;
        // An amount of 0 or less still grants one item.
        inventory.GrantItemLocally(id, std::max(1, reward.Reward->Amount));
        // Ownership is the proof that the grant worked, and it is tested before the day is marked
        // as claimed.
        if (!inventory.OwnsItem(id)) {
            vb::Log::Error(dayName + ": granting item '" + id + "' failed; the day stays claimable");
            return finish(false);
        }
        inventory.SaveLocally();
        // Marked before CheckClaimedAmount, so claiming the last open day also completes the
        // event, and the save that follows holds both changes.
        reward.Claimed = true;
        CheckClaimedAmount();
        if (ClientReadOnlyPlayerData* record = ReadOnlyRecord()) record->SaveLocally();
    }
    vb::Log::Info(dayName + ": granted item '" + id + "'");
    // Outside the batch's scope, so onComplete runs after the batch has closed.
    return finish(true);
}

}  // namespace Pellow
