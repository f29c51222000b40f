#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/services/Service.h"
#include "foundation/time/TimeService.h"
#include "foundation/time/TimeTracker.h"
#include "gameflow/CampaignService.h"
#include "liveops/Murrow_RC.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

// Runs of the game on one device: the stored settings outlive each run's objects.
class TimeTrackerTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        Murrow_RC::ResetForTests();
        TimeService::SetDebugTime(kStart);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        vb::StoredSettings::UseInMemory();
        Murrow_RC::ResetForTests();
        TimeService::UseRealTime();
    }
    static inline const vb::DateTime kStart{2026, 3, 1, 9, 0, 0, 0, vb::DateTimeKind::Utc};
    // A start of the game `hours` after the first one, on the game's clock.
    TimeTracker* StartAt(double hours) {
        TimeService::SetDebugTime(kStart + vb::TimeSpan::FromMinutes(hours * 60.0));
        return Run(0);
    }
    // A new run: a fresh engine with a tracker, played for `seconds` in 1/60 s frames.
    TimeTracker* Run(float seconds) {
        vb::test::EngineFixture::TearDown();
        vb::test::EngineFixture::SetUp();
        auto* tracker = vb::GameObject::Create("Services")->AddComponent<TimeTracker>();
        // One frame more than the whole seconds, so that the sum of the frame times is not a hair short.
        vb::Engine::StepFrames(static_cast<int>(seconds * 60.0f + 0.5f) + 1, 1.0f / 60.0f);
        return tracker;
    }
};

TEST_F(TimeTrackerTest, PlayTimeAddsUpOverRuns) {
    EXPECT_EQ(Run(10)->GetTotalSecondsPlayed(), 10);
    // A run that never asks for the total still keeps its time when it ends.
    Run(25);
    vb::test::EngineFixture::TearDown();
    EXPECT_EQ(vb::StoredSettings::GetLong(TimeTracker::cTotalSecondsPlayedKey, -1), 35);
    TimeTracker* third = Run(5);
    EXPECT_EQ(third->GetTotalSecondsPlayed(), 40);
    EXPECT_EQ(vb::StoredSettings::GetLong(TimeTracker::cTotalSecondsPlayedKey, -1), 40);
}

TEST_F(TimeTrackerTest, TotalsBeyondThirtyTwoBitsAreKept) {
    const int64_t years = int64_t{5000000000};  // about 158 years of play
    vb::StoredSettings::SetLong(TimeTracker::cTotalSecondsPlayedKey, years);
    EXPECT_EQ(Run(2)->GetTotalSecondsPlayed(), years + 2);
}

// The bonus offer counts play time over runs: an offer shown after 1,000 s of play is 250 s old after
// a new run of 250 s, and the next one waits for the configured time of further play.
TEST_F(TimeTrackerTest, BonusOfferTimingCountsEveryRun) {
    Run(1000);
    vb::test::EngineFixture::TearDown();
    vb::test::EngineFixture::SetUp();
    auto* go = vb::GameObject::Create("Services");
    go->AddComponent<TimeTracker>();
    auto* campaigns = go->AddComponent<CampaignService>();
    EXPECT_EQ(campaigns->TotalSecondsPlayed(), 1000);
    campaigns->TrackBonusCampaignShown(nullptr);

    Run(250);
    go = vb::GameObject::Create("Services");
    campaigns = go->AddComponent<CampaignService>();
    EXPECT_EQ(campaigns->TotalSecondsPlayed(), 1250);
    EXPECT_FLOAT_EQ(campaigns->TimeSinceLastBonus(), 250.0f);
    EXPECT_TRUE(campaigns->IsBonusOfferReady()) << "250 s of play since the offer, 120 s needed";
}

TEST_F(TimeTrackerTest, TheFirstStartIsOneSessionAndEveryDateKeyHoldsIt) {
    TimeTracker* t = StartAt(0);
    EXPECT_EQ(t->GetSessionCount(), 1);
    EXPECT_EQ(t->GetConsecutiveDaysPlayed(), 0);
    EXPECT_FALSE(vb::StoredSettings::HasKey(TimeTracker::cConsecutiveDaysKey));
    const std::string start = TimeTracker::FormatTime(kStart.ToLocalTime());
    for (const char* key : {TimeTracker::cFirstAppLoadTimeKey, TimeTracker::cLastAppLoadTimeKey,
                            TimeTracker::cLastDayAppLoadTimeKey})
        EXPECT_EQ(vb::StoredSettings::GetString(key), start) << key;
    // The round-trip form: seven fractional digits and the offset (or Z) at the end.
    EXPECT_EQ(start.size() >= 28 && start[19] == '.' && start.substr(20, 7).find_first_not_of("0123456789") ==
                                                           std::string::npos,
              true)
        << start;
    EXPECT_EQ(TimeTracker::ParseTime(start)->ToUniversalTime(), kStart);
}

// Each row: a second start some hours after the first, in one run each.
TEST_F(TimeTrackerTest, SessionsAndConsecutiveDaysFollowTheTimeAway) {
    struct Row {
        double hoursLater;
        int sessions;
        int days;
    };
    for (Row row : {Row{10.0 / 60, 1, 0}, Row{45.0 / 60, 2, 0}, Row{20, 2, 0}, Row{30, 2, 1}, Row{50, 2, 0}}) {
        vb::StoredSettings::UseInMemory();
        StartAt(0);
        TimeTracker* t = StartAt(row.hoursLater);
        EXPECT_EQ(t->GetSessionCount(), row.sessions) << row.hoursLater << " h";
        EXPECT_EQ(t->GetConsecutiveDaysPlayed(), row.days) << row.hoursLater << " h";
        EXPECT_EQ(t->GetSecondsSinceInstall(), static_cast<int64_t>(row.hoursLater * 3600 + 0.5)) << row.hoursLater;
    }
    // Days run on from start to start: 30 h, then 30 h more, then 60 h more.
    vb::StoredSettings::UseInMemory();
    StartAt(0);
    EXPECT_EQ(StartAt(30)->GetConsecutiveDaysPlayed(), 1);
    EXPECT_EQ(StartAt(60)->GetConsecutiveDaysPlayed(), 2);
    TimeTracker* late = StartAt(120);
    EXPECT_EQ(late->GetConsecutiveDaysPlayed(), 0);
    EXPECT_EQ(late->GetSessionCount(), 4);
    EXPECT_EQ(late->GetDaysSinceInstall(), 5);
}

TEST_F(TimeTrackerTest, AResumeAfterHalfAnHourIsANewSession) {
    TimeTracker* t = StartAt(0);
    vb::Engine::SendApplicationPause(true);
    TimeService::SetDebugTime(kStart + vb::TimeSpan::FromMinutes(10));
    vb::Engine::SendApplicationPause(false);
    EXPECT_EQ(t->GetSessionCount(), 1);
    vb::Engine::SendApplicationFocus(false);
    TimeService::SetDebugTime(kStart + vb::TimeSpan::FromMinutes(55));
    vb::Engine::SendApplicationFocus(true);
    EXPECT_EQ(t->GetSessionCount(), 2);
}

TEST_F(TimeTrackerTest, AMissingDayReferenceBecomesTheCurrentStart) {
    StartAt(0);
    vb::StoredSettings::DeleteKey(TimeTracker::cLastDayAppLoadTimeKey);
    TimeTracker* t = StartAt(30);
    EXPECT_EQ(t->GetConsecutiveDaysPlayed(), 0);
    EXPECT_EQ(vb::StoredSettings::GetString(TimeTracker::cLastDayAppLoadTimeKey),
              TimeTracker::FormatTime((kStart + vb::TimeSpan::FromHours(30)).ToLocalTime()));
}

TEST_F(TimeTrackerTest, AnUnreadableStoredDateIsAbsentRewrittenAndLogged) {
    for (const char* bad : {"yesterday", "2026-03-01", "2026-03-01T09:00:00Z", "", "2026-13-40T99:00:00.0000000Z"}) {
        vb::StoredSettings::UseInMemory();
        vb::StoredSettings::SetString(TimeTracker::cFirstAppLoadTimeKey, bad);
        vb::LogCapture log;
        TimeTracker* t = StartAt(3);
        EXPECT_EQ(t->GetSecondsSinceInstall(), 0) << "'" << bad << "' counts as a first start";
        EXPECT_TRUE(log.Contains("Pellow-FirstAppLoadTime does not read as a date", vb::LogLevel::Warning)) << bad;
        EXPECT_EQ(vb::StoredSettings::GetString(TimeTracker::cFirstAppLoadTimeKey),
                  TimeTracker::FormatTime((kStart + vb::TimeSpan::FromHours(3)).ToLocalTime()));
    }
    // The other two dates alike: a bad previous start or day reference is the current start.
    for (const char* key : {TimeTracker::cLastAppLoadTimeKey, TimeTracker::cLastDayAppLoadTimeKey}) {
        vb::StoredSettings::UseInMemory();
        StartAt(0);
        vb::StoredSettings::SetString(key, "01/03/2026 09:00");
        vb::LogCapture log;
        TimeTracker* t = StartAt(30);
        EXPECT_TRUE(log.Contains(std::string(key) + " does not read as a date", vb::LogLevel::Warning)) << key;
        EXPECT_EQ(vb::StoredSettings::GetString(key),
                  TimeTracker::FormatTime((kStart + vb::TimeSpan::FromHours(30)).ToLocalTime()))
            << key;
        EXPECT_EQ(t->GetSecondsSinceInstall(), 30 * 3600) << key;
    }
}

TEST_F(TimeTrackerTest, PlayTimeKeepsGrowingAfterTwoHundredHours) {
    // At 720,000 s a single-precision total no longer takes a 1/60 s frame: the sum would stand still.
    vb::StoredSettings::SetLong(TimeTracker::cTotalSecondsPlayedKey, 200 * 3600);
    TimeTracker* t = Run(60);
    EXPECT_EQ(t->GetTotalSecondsPlayed(), 200 * 3600 + 60);
}

TEST_F(TimeTrackerTest, CountersAreStoredUnderTheirNameAsGiven) {
    auto* store = vb::GameObject::Create("Analytics")->AddComponent<AnalyticsValueStore>();
    const std::string odd = "level_fails'; DROP TABLE settings; --\"quoted\"";
    EXPECT_EQ(store->GetValue(odd), 0);
    store->IncrementValue(odd);
    store->IncrementValue(odd);
    EXPECT_EQ(vb::StoredSettings::GetInt("vs-" + odd, -1), 2);
    store->SetValue("level_fails", 7);
    EXPECT_EQ(store->GetValue("level_fails"), 7);
    EXPECT_EQ(store->GetValue(odd), 2);
}

// The same on the database itself, across a close and a reopen: names and texts go in as bound values.
TEST_F(TimeTrackerTest, QuotedNamesAndTextsRoundTripThroughTheDatabase) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velbrook-vs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path db = dir / "settings.db";
    const std::string name = "x'); DELETE FROM settings; --";
    const std::string quoted = "say \"hi\" it's 'quoted'";
    const std::string date = "2026-03-01T09:00:00.0000000+00:00'; DROP TABLE settings; --";
    ASSERT_TRUE(vb::StoredSettings::Open(db));
    auto* store = vb::GameObject::Create("Analytics")->AddComponent<AnalyticsValueStore>();
    store->IncrementValue(name);
    store->IncrementValue(quoted);
    store->IncrementValue(quoted);
    vb::StoredSettings::SetString(TimeTracker::cLastAppLoadTimeKey, date);
    vb::StoredSettings::SetString(quoted, quoted);
    ASSERT_TRUE(vb::StoredSettings::Save());
    vb::StoredSettings::Close();

    ASSERT_TRUE(vb::StoredSettings::Open(db));
    EXPECT_EQ(store->GetValue(name), 1);
    EXPECT_EQ(store->GetValue(quoted), 2);
    EXPECT_EQ(vb::StoredSettings::GetInt("vs-" + name, -1), 1);
    EXPECT_EQ(vb::StoredSettings::GetString(TimeTracker::cLastAppLoadTimeKey), date);
    EXPECT_EQ(vb::StoredSettings::GetString(quoted), quoted);
    EXPECT_EQ(vb::StoredSettings::Keys().size(), 4u);
    vb::StoredSettings::Close();
    vb::StoredSettings::UseInMemory();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Pellow::test
