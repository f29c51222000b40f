#pragma once
#include "economy/dailyrewards/DailyRewardsRemote.h"
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "online/backend/NetworkService.h"

namespace Pellow {

class ClientReadOnlyPlayerData;
class DataStore;
class GameController;
class LoadingController;
class ProfileService;
struct PlayerDataDailyRewardEvent;

// Daily login rewards: each UTC day the player comes back on unlocks one more day of the player's
// daily-reward event; a day missed resets the streak. Registered as a service while it lives; when
// the title data switches daily rewards off it does nothing else.
class DailyRewardsService : public vb::Component {
public:
    static constexpr const char* cConsecutiveDaysKey = "consecutivedays";
    static constexpr const char* cLastUnlockTimeKey = "lastunlocktime";
    // An event the player holds no streak on runs out this many days after it started.
    static constexpr int cEventLifetimeDays = 28;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Start-up, after the online-mode step: takes or starts the player's event, checks its expiry.
    vb::Routine InitDailyRewards();
    bool initialised() const { return _initialised; }

    // Looked up in the held record each time, so a record replaced by the backend never leaves a
    // stale event behind.
    PlayerDataDailyRewardEvent* ActiveDailyRewardEvent() const;
    int DayStreak() const { return _dayStreak; }
    // Also stores the streak.
    void SetDayStreak(int days);
    // The next unlock minus now; negative once passed.
    vb::TimeSpan TimeUntilNextUnlock() const;
    vb::DateTime NextUnlockDateTime() const { return _nextUnlockDateTime; }
    vb::DateTime LastUnlockDateTime() const { return _lastUnlockDateTime; }
    bool RewardScreenActive() const { return _rewardScreenActive; }
    void SetRewardScreenActive(bool active) { _rewardScreenActive = active; }

    // Opens the daily-rewards popup, or replays its streak count-up when it is open.
    void ShowDailyRewards();
    // Completes the active event once every day of it is claimed (the caller saves the record).
    void CheckClaimedAmount();
    // Grants a day of the active event that is not currency: a character or a container goes into
    // the inventory; only then is the day claimed, the event completed when it was the last day, and
    // the record saved. A day that cannot be granted here stays claimable, with a log. onComplete
    // (may be empty) tells whether the day was granted.
    bool ClaimRewardForDay(int day, const std::function<void(bool)>& onComplete);
    // The unlock check: inside the window a day unlocks, after it the streak resets.
    void CheckForRewardProgress();
    // Unlock times are restored and recomputed when a connection is reported.
    void OnNetworkServiceStatusChanged(NetworkService::ConnectionType connection);

    // Whether the main menu shows its daily-rewards button; raised on every change.
    bool DailyRewardsButtonShown() const { return _buttonShown; }
    vb::Event<bool> DailyRewardsButtonChanged;
    vb::Event<> DayStreakChanged;
    // The popup's side: raised to show the event, or to replay the count-up of an open popup.
    vb::Event<PlayerDataDailyRewardEvent&> ShowRequested;
    vb::Event<> CountUpReplayRequested;

    DailyRewardsRemote& Remote() { return _dailyRewardsRemote; }

private:
    void SetNextUnlockTime();
    void SetUnlockTimeToMidnight();
    void ResetRewards();
    vb::Routine RewardUnlocked();
    void CheckDailyRewardExpiry();
    void ShowDailyRewardsButton(bool shown);
    ClientReadOnlyPlayerData* ReadOnlyRecord() const;
    bool FeatureEnabled() const;

    std::optional<std::string> _activeEventId;
    int _dayStreak = 0;
    bool _rewardScreenActive = false;
    vb::DateTime _lastUnlockDateTime;
    vb::DateTime _nextUnlockDateTime;  // the earliest time until computed
    bool _settingRewardTime = false;
    bool _initialised = false;
    bool _buttonShown = false;
    bool _started = false;
    int _debugTimeSubscription = -1;

    DailyRewardsRemote _dailyRewardsRemote;
    DataStore* _dataStore = nullptr;
    NetworkService* _networkService = nullptr;
    ProfileService* _profileService = nullptr;
    GameController* _gameController = nullptr;
    LoadingController* _loadingController = nullptr;
};

}  // namespace Pellow
