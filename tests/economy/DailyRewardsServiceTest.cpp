/*
 * These tests run the daily rewards against a debug clock, checking how the day streak, the unlock
 * times and the player's reward events develop. Title data supplies the events on offer, the data
 * store keeps the last unlock and the streak, and the player's record keeps the events already
 * begun. Each start rebuilds the services but leaves the stored values alone, so starting twice in
 * one test plays a restart. Unlock times are worked out once a connection is reported, which is
 * why many tests report one before they move the clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/dailyrewards/DailyRewardEventUtils.h"
#include "economy/dailyrewards/DailyRewardsService.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/records/ClientReadOnlyPlayerData.h"
#include "foundation/storage/DataStore.h"
#include "foundation/time/TimeService.h"
#include "foundation/titledata/TitleDataService.h"
#include "hosted/GameBackend.h"
#include "online/backend/ProfileService.h"
#include "tests/support/EngineFixture.h"
#include "hosted/FakeGameBackend.h"

namespace Pellow::test {
namespace {

using vb::DateTime;
using vb::DateTimeKind;

// Seconds and smaller parts are zero, so expected times can be compared exactly.
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0) { return DateTime(y, mo, d, h, mi, 0, 0, DateTimeKind::Utc); }

// Each day pays a different amount of soft currency, 50, 100 and 150 for a three-day event. The id
// doubles as the name.
PTDDailyRewardEvent Event(const std::string& id, int days) {
    PTDDailyRewardEvent event;
    event.ID = id;
    event.Name = id;
    for (int i = 0; i < days; ++i) {
        TitleDataReward reward;
        reward.IsCurrency = true;
        reward.CurrencyType = CurrencyType::SC;
        reward.Amount = 50 * (i + 1);
        event.Days.push_back(reward);
    }
    return event;
}

// The main scene's services as the daily rewards see them, with daily rewards switched on.
class DailyRewardsServiceTest : public vb::test::EngineFixture {
protected:
    // The clock is fixed at 17:00 UTC before anything starts, which puts the next UTC midnight
    // seven hours away.
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        vb::hosted::GameBackend::SetInstance(nullptr);
        TimeService::SetDebugTime(Utc(2024, 3, 10, 17));
        SetEvents({Event("A", 3), Event("B", 2)});
    }
    // Clock, title data, backend and settings are all process-wide and would leak into the next
    // test. They are put back only after the engine has let go of the services that use them.
    void TearDown() override {
        EngineFixture::TearDown();
        TimeService::UseRealTime();
        TitleDataService::SetPellowTitleData(nullptr);
        vb::hosted::GameBackend::SetInstance(nullptr);
        vb::StoredSettings::UseInMemory();
    }
    // Replaces the title data as a whole, so call it before the start that should see the events.
    // An empty list leaves the feature on with nothing to begin.
    static void SetEvents(std::vector<PTDDailyRewardEvent> events) {
        auto data = std::make_shared<PellowTitleData>();
        data->Features.DailyRewardsEnabled = true;
        data->DailyRewardEvents = std::move(events);
        TitleDataService::SetPellowTitleData(data);
    }

    // A start of the game: services, the player's stored records, then the daily rewards' own start.
    DailyRewardsService* Start() {
        // Only the engine's objects are dropped here; stored settings, title data and the debug
        // clock carry over. Services and records obtained from an earlier start must not be used
        // after this.
        vb::Engine::Reset();
        auto* services = vb::GameObject::Create("Services");
        _store = services->AddComponent<DataStore>();
        _network = services->AddComponent<NetworkService>();
        _profile = services->AddComponent<ProfileService>();
        _profile->Init();
        // The record has to be in place before the rewards initialise, because without one no
        // event can begin. The step before the routine gives the new components their start-up
        // frame, and the step after it lets the routine run on.
        Record().LoadDataFromStorage();
        _service = vb::GameObject::Create("DailyRewards")->AddComponent<DailyRewardsService>();
        vb::Engine::Step();
        vb::StartRoutine(_service, _service->InitDailyRewards());
        vb::Engine::Step();
        return _service;
    }
    ClientReadOnlyPlayerData& Record() { return _profile->ClientPlayerInfo()->ClientReadOnlyPlayerData(); }
    // Needs a held record, as Data() is dereferenced unchecked. Call it again after each Start,
    // since the list belongs to that start's profile.
    std::vector<PlayerDataDailyRewardEvent>& PlayerEvents() { return Record().Data()->DailyRewardEvents; }

    DataStore* _store = nullptr;
    NetworkService* _network = nullptr;
    ProfileService* _profile = nullptr;
    DailyRewardsService* _service = nullptr;
};

TEST_F(DailyRewardsServiceTest, TheWindowAfterAnUnlockDecidesBetweenADayMoreAndAResetStreak) {
    struct Case {
        DateTime check;
        int streakAfter;
        DateTime nextUnlock;
        const char* logged;
    };
    // The last unlock was on 10 March, so the next is due at midnight on the 11th and the window
    // lasts that day. At 23:59 on the 10th nothing changes, and at 09:00 on the 11th the streak
    // goes from 2 to 3. At 00:30 on the 12th, 24.5 hours after the unlock fell due, the streak
    // drops to 0 and the wait begins again for the 13th.
    const std::vector<Case> cases = {
        {Utc(2024, 3, 10, 23, 59), 2, Utc(2024, 3, 11), nullptr},
        {Utc(2024, 3, 11, 9), 3, Utc(2024, 3, 12), "Returned within the reward window, granting award."},
        {Utc(2024, 3, 12, 0, 30), 0, Utc(2024, 3, 13), "Exceeded reward window by: 1 days"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.check.ToString());
        vb::StoredSettings::UseInMemory();
        TimeService::SetDebugTime(Utc(2024, 3, 10, 17));
        auto* service = Start();
        // The store is filled by hand before the connection report, because that report reads the
        // last unlock and derives the next one from it.
        _store->SetLong(DailyRewardsService::cLastUnlockTimeKey, Utc(2024, 3, 10, 17).ToUnixSeconds());
        service->SetDayStreak(2);
        service->OnNetworkServiceStatusChanged(NetworkService::ConnectionType::Connected);
        ASSERT_EQ(service->NextUnlockDateTime(), Utc(2024, 3, 11));

        TimeService::SetDebugTime(c.check);
        // Capturing starts after the set-up, so only messages from the check itself can match.
        vb::LogCapture log;
        service->CheckForRewardProgress();
        vb::Engine::Step();
        EXPECT_EQ(service->DayStreak(), c.streakAfter);
        // The stored streak must move with the one in memory, or a restart would bring the old
        // value back.
        EXPECT_EQ(_store->GetInt(DailyRewardsService::cConsecutiveDaysKey), c.streakAfter);
        EXPECT_EQ(service->NextUnlockDateTime(), c.nextUnlock);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
    }
}

TEST_F(DailyRewardsServiceTest, FirstConnectionStoresNowAndUnlocksAtTheNextUtcMidnight) {
    SetEvents({});  // no event starts, so nothing has stored an unlock yet
    auto* service = Start();
    _store->SetInt(DailyRewardsService::cConsecutiveDaysKey, 4);
    service->SetDayStreak(4);
    // The store answers -1 while no unlock has been saved. A report of being disconnected must
    // leave it that way; only the connected one writes the current time.
    ASSERT_EQ(_store->GetLong(DailyRewardsService::cLastUnlockTimeKey), -1);
    service->OnNetworkServiceStatusChanged(NetworkService::ConnectionType::Disconnected);
    EXPECT_EQ(_store->GetLong(DailyRewardsService::cLastUnlockTimeKey), -1);

    service->OnNetworkServiceStatusChanged(NetworkService::ConnectionType::Connected);
    EXPECT_EQ(_store->GetLong(DailyRewardsService::cLastUnlockTimeKey), Utc(2024, 3, 10, 17).ToUnixSeconds());
    EXPECT_EQ(service->NextUnlockDateTime(), Utc(2024, 3, 11));
    // Storing the first unlock is not a missed day, so the streak of 4 is kept.
    EXPECT_EQ(service->DayStreak(), 4);
    EXPECT_EQ(service->TimeUntilNextUnlock(), vb::TimeSpan::FromHours(7));
}

TEST_F(DailyRewardsServiceTest, ACheckBeforeAnyConnectionCountsTheWindowAsMissed) {
    Start();
    auto* service = Start();  // the event runs on; this start has had no connection report
    service->SetDayStreak(3);
    // The service listens to this event and checks at once, without a frame. No connection has
    // given this start its next unlock time, so the check finds the window missed, clears the
    // streak and sets the coming midnight.
    TimeService::UsingTimeServiceDebugTime.Invoke();
    EXPECT_EQ(service->DayStreak(), 0);
    EXPECT_EQ(service->NextUnlockDateTime(), Utc(2024, 3, 11));
}

TEST_F(DailyRewardsServiceTest, AnUnlockAfter2038KeepsItsWindow) {
    SetEvents({});  // events started by the system clock would count as long expired at this date
    TimeService::SetDebugTime(Utc(2038, 1, 20, 8));
    auto* service = Start();
    service->SetDayStreak(1);
    service->OnNetworkServiceStatusChanged(NetworkService::ConnectionType::Connected);
    // Seconds since 1970 pass the 32-bit limit on 19 January 2038, so this time survives only if
    // it is stored and read as a 64-bit value.
    EXPECT_GT(_store->GetLong(DailyRewardsService::cLastUnlockTimeKey), int64_t{INT32_MAX});

    // The next start reads the stored time back.
    auto* restarted = Start();
    restarted->OnNetworkServiceStatusChanged(NetworkService::ConnectionType::Connected);
    EXPECT_EQ(restarted->LastUnlockDateTime(), Utc(2038, 1, 20, 8));
    EXPECT_EQ(restarted->NextUnlockDateTime(), Utc(2038, 1, 21));
    TimeService::SetDebugTime(Utc(2038, 1, 21, 10));
    restarted->CheckForRewardProgress();
    vb::Engine::Step();
    // The restarted service was never given a streak, so 2 means that the stored 1 was read back
    // and a day was added.
    EXPECT_EQ(restarted->DayStreak(), 2);
}

TEST_F(DailyRewardsServiceTest, EventsStartInTitleDataOrderOnlyAfterTheLastEndedAndNeverRepeat) {
    auto* service = Start();
    ASSERT_NE(service->ActiveDailyRewardEvent(), nullptr);
    EXPECT_EQ(service->ActiveDailyRewardEvent()->DailyRewardEventID, "A");
    EXPECT_EQ(service->ActiveDailyRewardEvent()->Days.size(), 3u);
    EXPECT_TRUE(service->DailyRewardsButtonShown());

    // A restart keeps A while it runs.
    service = Start();
    EXPECT_EQ(service->ActiveDailyRewardEvent()->DailyRewardEventID, "A");
    ASSERT_EQ(PlayerEvents().size(), 1u);

    // The days are marked directly in the record, since claiming is not under test here.
    // CheckClaimedAmount then finds them all claimed and completes the event.
    for (auto& day : PlayerEvents()[0].Days) day.Claimed = true;
    service->CheckClaimedAmount();
    EXPECT_TRUE(PlayerEvents()[0].Completed);
    // The next start reads the record from storage, so without this save the completed event would
    // still be running.
    Record().SaveLocally();

    service = Start();
    EXPECT_EQ(service->ActiveDailyRewardEvent()->DailyRewardEventID, "B");
    // Finished events stay in the list and new ones are added behind them, which puts B at index
    // 1. That history is also what keeps A from starting again.
    PlayerEvents()[1].Completed = true;
    Record().SaveLocally();

    service = Start();
    EXPECT_EQ(service->ActiveDailyRewardEvent(), nullptr);
    EXPECT_FALSE(service->DailyRewardsButtonShown());
    EXPECT_EQ(PlayerEvents().size(), 2u);
}

TEST_F(DailyRewardsServiceTest, AnUnclaimedEventExpiresAfter28DaysOnlyWithoutAStreak) {
    for (int streak : {0, 3}) {
        SCOPED_TRACE(streak);
        vb::StoredSettings::UseInMemory();
        TimeService::SetDebugTime(Utc(2024, 3, 10, 17));
        Start();
        // The start date is moved to 29 days ago, one day past the limit, and saved so that the
        // next start finds it.
        PlayerEvents()[0].StartDate = Utc(2024, 3, 10, 17).AddDays(-29);
        Record().SaveLocally();
        // The streak goes into the store, not the service, because the service is about to be
        // replaced and the new one reads it from there.
        _store->SetInt(DailyRewardsService::cConsecutiveDaysKey, streak);

        auto* service = Start();
        // With a streak of 0 the event expires and the button goes away; with a streak of 3 the
        // same old event keeps running.
        EXPECT_EQ(service->ActiveDailyRewardEvent() != nullptr, streak > 0);
        EXPECT_EQ(service->DailyRewardsButtonShown(), streak > 0);
        EXPECT_EQ(PlayerEvents()[0].Expired, streak == 0);
        // With the first event expired, the second starts at the following start-up.
        if (streak == 0) {
            EXPECT_EQ(Start()->ActiveDailyRewardEvent()->DailyRewardEventID, "B");
        }
    }
}

TEST_F(DailyRewardsServiceTest, AOneDayEventCompletesOnlyOnceItsDayIsClaimed) {
    SetEvents({Event("Single", 1)});
    auto* service = Start();
    // A check with nothing claimed must not complete the event, even though its only day is also
    // its last.
    service->CheckClaimedAmount();
    EXPECT_FALSE(PlayerEvents()[0].Completed);
    PlayerEvents()[0].Days[0].Claimed = true;
    vb::LogCapture log;
    service->CheckClaimedAmount();
    EXPECT_TRUE(PlayerEvents()[0].Completed);
    EXPECT_TRUE(log.Contains("All rewards claimed: Single"));
}

TEST_F(DailyRewardsServiceTest, WithoutAPlayerRecordOrWithTheFeatureOffNothingStarts) {
    Start();
    // The feature flag is left at its default here, unlike in SetEvents, which switches it on.
    auto data = std::make_shared<PellowTitleData>();
    data->DailyRewardEvents = {Event("A", 3)};
    TitleDataService::SetPellowTitleData(data);  // feature off
    // The first start stored a running event, so the settings are cleared to give this one an
    // empty record.
    vb::StoredSettings::UseInMemory();
    auto* off = Start();
    vb::Engine::Step();
    EXPECT_FALSE(off->DailyRewardsButtonShown());
    off->SetDayStreak(5);
    TimeService::UsingTimeServiceDebugTime.Invoke();
    EXPECT_EQ(off->DayStreak(), 5);  // not subscribed: nothing resets

    // Daily rewards on, but no read-only record held (offline before the backend answered).
    SetEvents({Event("A", 3)});
    // The services are put together by hand because Start would load the player's record, and this
    // case depends on having none.
    vb::Engine::Reset();
    auto* services = vb::GameObject::Create("Services");
    services->AddComponent<DataStore>();
    services->AddComponent<ProfileService>()->Init();
    auto* service = vb::GameObject::Create("DailyRewards")->AddComponent<DailyRewardsService>();
    vb::Engine::Step();
    vb::StartRoutine(service, service->InitDailyRewards());
    vb::Engine::Step();
    EXPECT_EQ(service->ActiveDailyRewardEvent(), nullptr);
    EXPECT_FALSE(service->DailyRewardsButtonShown());
    // Initialising must reach its end even when there is no event to begin.
    EXPECT_TRUE(service->initialised());
}

TEST_F(DailyRewardsServiceTest, ShowingOpensThePopupOnceThenReplaysItsCountUp) {
    auto* service = Start();
    service->OnNetworkServiceStatusChanged(NetworkService::ConnectionType::Connected);
    int shown = 0, replays = 0;
    service->ShowRequested.Subscribe([&](PlayerDataDailyRewardEvent& event) {
        ++shown;
        EXPECT_EQ(event.DailyRewardEventID, "A");
    });
    service->CountUpReplayRequested.Subscribe([&] { ++replays; });
    service->ShowDailyRewards();
    // The popup is already open by the second call, so that call asks for a replay of the count-up
    // and does not request the popup again.
    service->ShowDailyRewards();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(replays, 1);
    EXPECT_TRUE(service->RewardScreenActive());

    // While open, the unlock check runs every frame: midnight passing unlocks a day.
    TimeService::SetDebugTime(Utc(2024, 3, 11, 0, 1));
    // Nothing calls the check here; the frame alone has to do it. The streak was 0, so the first
    // unlock makes it 1.
    vb::Engine::Step();
    EXPECT_EQ(service->DayStreak(), 1);
    EXPECT_EQ(service->NextUnlockDateTime(), Utc(2024, 3, 12));
}

TEST_F(DailyRewardsServiceTest, TheBackendsEventReplacesTheHeldRecordOnlyOnSuccess) {
    auto* service = Start();
    vb::hosted::FakeGameBackend backend;
    backend.Install();
    // Answers are held back so that the test can see the routine waiting before any reply has
    // arrived.
    backend.HoldAnswers(true);

    ReadOnlyPlayerData remote;
    remote.DailyRewardEvents.emplace_back();
    remote.DailyRewardEvents[0].DailyRewardEventID = "FromServer";
    // The reply carries the player data as JSON text inside its own JSON, so it is turned into a
    // string first.
    const std::string remoteJson = remote.ConvertToJson();

    struct Case {
        std::string reply;
        bool transportError;
        bool succeeded;
        std::string heldEvent;
    };
    // The refused, unreadable and unreachable replies come first, so each can show that A is still
    // held. The success has to be last because it replaces the record for good.
    const std::vector<Case> cases = {
        {vb::Json{{"success", false}, {"pellowErrorCode", 1}, {"playFabErrorCode", nullptr}}.dump(), false, false, "A"},
        {"not json", false, false, "A"},
        {"", true, false, "A"},
        {vb::Json{{"success", true}, {"data", remoteJson}}.dump(), false, true, "FromServer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        backend.unhandledFunction =
            c.transportError ? vb::hosted::FakeGameBackend::Answer::Error(vb::hosted::BackendErrorCode::Unknown, "unreachable")
                             : vb::hosted::FakeGameBackend::Answer::Ok(c.reply);
        int succeeded = 0, failed = 0;
        bool ended = false;
        vb::StartRoutine(service, [&]() -> vb::Routine {
            co_await service->Remote().StartNewAvailableDailyRewardEvent(
                Record(), [&] { ++succeeded; }, [&](const PellowError&) { ++failed; });
            ended = true;
        }());
        vb::Engine::Step();
        EXPECT_FALSE(ended);  // waits for the reply
        ASSERT_EQ(backend.HeldCount(), 1u);
        backend.ReleaseAll();
        vb::Engine::Step();
        vb::Engine::Step();
        EXPECT_TRUE(ended);
        // Exactly one of the two callbacks runs for each reply, and it runs once.
        EXPECT_EQ(succeeded, c.succeeded ? 1 : 0);
        EXPECT_EQ(failed, c.succeeded ? 0 : 1);
        EXPECT_EQ(PlayerEvents().at(0).DailyRewardEventID, c.heldEvent);
    }
    EXPECT_EQ(backend.calls.front(), R"(StartNewAvailableDailyRewardEvent {"titleDataVersion":"development"})");
    // The backend is a local object, so it must be uninstalled before it goes out of scope.
    vb::hosted::GameBackend::SetInstance(nullptr);
}

TEST_F(DailyRewardsServiceTest, AClaimOfADayThatIsNoDayOfTheEventIsRefusedAndLogged) {
    auto* service = Start();
    PlayerEvents()[0].Days[1].Claimed = true;
    struct Case {
        int day;
        const char* logged;
    };
    // The event has days 0 to 2, so -1 and 3 lie just outside either end. Day 1 was marked as
    // claimed above, and day 0 is open but pays currency, which this method refuses.
    for (const Case& c : {Case{-1, "No day -1 of an active daily-reward event to claim"},
                          Case{3, "No day 3 of an active daily-reward event to claim"},
                          Case{1, "Daily reward day 1 is already claimed"},
                          Case{0, "Daily reward day 0 is currency: the daily-rewards popup credits it"}}) {
        SCOPED_TRACE(c.day);
        vb::LogCapture log;
        int answers = 0;
        // Starts as true so that the false checked below can only have come from the callback. The
        // callback has to answer once, before the call returns.
        bool granted = true;
        EXPECT_FALSE(service->ClaimRewardForDay(c.day, [&](bool ok) {
            ++answers;
            granted = ok;
        }));
        EXPECT_EQ(answers, 1);
        EXPECT_FALSE(granted);
        EXPECT_TRUE(log.Contains(c.logged));
    }
    // None of the refusals may touch the record: day 0 stays open and the event stays unfinished.
    EXPECT_FALSE(PlayerEvents()[0].Days[0].Claimed);
    EXPECT_FALSE(PlayerEvents()[0].Completed);
}

}  // namespace
}  // namespace Pellow::test
