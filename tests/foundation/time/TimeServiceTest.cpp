/*
 * Checks the game's clock and the texts made from its times. The clock tests run in the engine
 * with a DataStore beside the clock, because the install date is kept there, and StartClock runs a
 * frame so that the clock has started. The text tests need no running engine: they freeze the
 * clock at a fixed moment and load their own strings. The debug time is static and outlives the
 * clock object, which is why both fixtures go back to real time at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/StoredSettings.h"
#include "engine/text/Localization.h"
#include "foundation/services/Service.h"
#include "foundation/storage/DataStore.h"
#include "foundation/time/DateTimeUtils.h"
#include "foundation/time/TimeService.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using vb::DateTime;
using vb::TimeSpan;

class TimeServiceTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        TimeService::UseRealTime();
    }
    void TearDown() override {
        TimeService::UseRealTime();
        EngineFixture::TearDown();
        vb::StoredSettings::UseInMemory();
    }
    // The store and the clock in one object, as in the loading scene; Start runs with the first frame.
    TimeService* StartClock() {
        auto* go = vb::GameObject::Create("Services");
        _store = go->AddComponent<DataStore>();
        auto* clock = go->AddComponent<TimeService>();
        vb::Engine::Step();
        return clock;
    }
    // Points at the store of the latest StartClock; taking the engine down ends that store, so it
    // must not be used until the next call.
    DataStore* _store = nullptr;
};

TEST_F(TimeServiceTest, TheFirstInstallDateIsWrittenOnceInUtc) {
    // The exact second of the write is unknown, so the stored value is held between a reading
    // before it and one after.
    int64_t before = DateTime::UtcNow().ToUnixSeconds();
    TimeService* clock = StartClock();
    int64_t stored = _store->GetLong("firstinstalldatetime");
    EXPECT_GE(stored, before);
    EXPECT_LE(stored, DateTime::UtcNow().ToUnixSeconds());
    EXPECT_EQ(clock->FirstInstallDateTime().Kind(), vb::DateTimeKind::Utc);
    EXPECT_EQ(clock->DaysSinceInstall(), 0);

    // A later start, three days on: read back, never rewritten, and whole days in UTC.
    vb::test::EngineFixture::TearDown();
    vb::test::EngineFixture::SetUp();
    // 73 hours back: the hour beyond three days must not count as a fourth.
    int64_t threeDaysAgo = DateTime::UtcNow().AddDays(-3).AddHours(-1).ToUnixSeconds();
    vb::StoredSettings::SetLong("firstinstalldatetime", threeDaysAgo);
    clock = StartClock();
    EXPECT_EQ(_store->GetLong("firstinstalldatetime"), threeDaysAgo);
    EXPECT_EQ(clock->FirstInstallDateTime(), DateTime::FromUnixSeconds(threeDaysAgo));
    EXPECT_EQ(clock->DaysSinceInstall(), 3);
}

TEST_F(TimeServiceTest, DebugSkipsFreezeTheClockAndAddUp) {
    TimeService* clock = StartClock();
    EXPECT_EQ(ServiceLocator::Service<TimeService>::Get(), clock);
    int raised = 0;
    // The event is static and the handler holds a reference to a local counter, so it has to be
    // unsubscribed before the test returns.
    int id = TimeService::UsingTimeServiceDebugTime.Subscribe([&] { ++raised; });
    DateTime start = DateTime::UtcNow();
    clock->SkipForwardDay(2);
    DateTime skipped = TimeService::TimeNow();
    // The tolerance of 0.01 h, or 36 s, covers the real time that passes between reading start and
    // the skip; once frozen, the clock can be compared exactly.
    EXPECT_NEAR((skipped - start).TotalHours(), 48.0, 0.01);
    vb::Engine::StepFrames(10);
    EXPECT_EQ(TimeService::TimeNow(), skipped);  // stands still between skips
    clock->SkipForwardHour(5);
    EXPECT_EQ(TimeService::TimeNow(), skipped.AddHours(5));
    EXPECT_EQ(raised, 2);
    TimeService::UsingTimeServiceDebugTime.Unsubscribe(id);
    vb::DestroyImmediate(clock->gameObject());
    EXPECT_FALSE(ServiceLocator::Service<TimeService>::Exists());
}

TEST_F(TimeServiceTest, SlowMotionDrivesTheTimeScaleAndThePhysicsStepFollows) {
    // Set before the clock starts, since the clock takes this value as the base for the later
    // physics steps.
    vb::Time::SetFixedDeltaTime(0.01f);
    TimeService* clock = StartClock();
    EXPECT_FLOAT_EQ(clock->initialFixedDeltaTime(), 0.01f);
    // Scale 0.25 is reached in 0.5 s, held for 1 s and left again in 0.5 s, 2 s in all. At 60
    // frames a second the checks fall at 0.25 s, 0.75 s and about 2.4 s.
    clock->SlowDownTime(0.25f, 0.5f, 1.0f, 0.5f);

    vb::Engine::StepFrames(15);  // a quarter of a second: part way down
    float mid = vb::Time::timeScale();
    EXPECT_LT(mid, 1.0f);
    EXPECT_GT(mid, 0.25f);
    // The step shrinks with the scale, down to 0.01 x 0.25 = 0.0025, so the number of physics
    // steps per real second stays the same.
    EXPECT_NEAR(vb::Time::fixedDeltaTime(), 0.01f * mid, 1e-6f);

    vb::Engine::StepFrames(30);  // past the slow-down, holding on unscaled time
    EXPECT_FLOAT_EQ(vb::Time::timeScale(), 0.25f);
    EXPECT_NEAR(vb::Time::fixedDeltaTime(), 0.0025f, 1e-6f);
    EXPECT_TRUE(clock->IsSpeedUpPending());

    vb::Engine::StepFrames(60 + 40);  // the hold, then back up
    EXPECT_FLOAT_EQ(vb::Time::timeScale(), 1.0f);
    EXPECT_NEAR(vb::Time::fixedDeltaTime(), 0.01f, 1e-6f);
    EXPECT_FALSE(clock->IsSpeedUpPending());
}

TEST_F(TimeServiceTest, ResetEndsSlowMotionAtAnyStage) {
    vb::Time::SetFixedDeltaTime(0.02f);
    TimeService* clock = StartClock();
    for (int framesBeforeReset : {10, 40, 80}) {  // slowing, holding, speeding up
        // Down until frame 30, held until 60, up until 120, so resets at 10, 40 and 80 each fall
        // in a different stage.
        clock->SlowDownTime(0.1f, 0.5f, 0.5f, 1.0f);
        vb::Engine::StepFrames(framesBeforeReset);
        EXPECT_LT(vb::Time::timeScale(), 1.0f) << framesBeforeReset;
        clock->Reset();
        EXPECT_EQ(vb::Time::timeScale(), 1.0f);
        EXPECT_EQ(vb::Time::fixedDeltaTime(), 0.02f);
        EXPECT_FALSE(clock->IsSpeedUpPending());
        vb::Engine::StepFrames(120);  // nothing left running brings it down again
        EXPECT_EQ(vb::Time::timeScale(), 1.0f) << framesBeforeReset;
        EXPECT_EQ(vb::Time::fixedDeltaTime(), 0.02f);
    }
}

class DateTimeUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        vb::Localization::Reset();
        ASSERT_TRUE(vb::Localization::Load(vb::test::FixturePath("foundation/time/localization")));
        TimeService::SetDebugTime(_now);
    }
    void TearDown() override {
        TimeService::UseRealTime();
        vb::Localization::Reset();
    }
    const DateTime _now = DateTime(2026, 6, 15, 12, 0, 0, 0, vb::DateTimeKind::Utc);
};

TEST_F(DateTimeUtilsTest, AgoTextsRoundDown) {
    struct Case {
        TimeSpan ago;
        std::optional<std::string> text;
    };
    // The largest unit that fits is used and its count cut down: 119 s is still a minute, 365 / 7
    // gives 52 weeks, and 366 days count as a year. Five minutes ahead reads as just now, while 25
    // hours ahead gives no text.
    std::vector<Case> cases = {
        {TimeSpan::FromMinutes(-5), "just now"},
        {TimeSpan::FromHours(-25), std::nullopt},
        {TimeSpan::FromSeconds(59), "just now"},
        {TimeSpan::FromSeconds(60), "a minute ago"},
        {TimeSpan::FromSeconds(119), "a minute ago"},
        {TimeSpan::FromSeconds(120), "2 minutes ago"},
        {TimeSpan::FromSeconds(3599), "59 minutes ago"},
        {TimeSpan::FromSeconds(3600), "an hour ago"},
        {TimeSpan::FromSeconds(7200), "2 hours ago"},
        {TimeSpan::FromHours(23.9), "23 hours ago"},
        {TimeSpan::FromDays(1.5), "yesterday"},
        {TimeSpan::FromDays(6), "6 days ago"},
        {TimeSpan::FromDays(7), "1 weeks ago"},
        {TimeSpan::FromDays(8), "1 weeks ago"},
        {TimeSpan::FromDays(13), "1 weeks ago"},
        {TimeSpan::FromDays(14), "2 weeks ago"},
        {TimeSpan::FromDays(365), "52 weeks ago"},
        {TimeSpan::FromDays(366), "1 years ago"},
        {TimeSpan::FromDays(800), "2 years ago"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateTimeUtils::GetPrettyDateLocalized(_now - c.ago), c.text) << c.ago.ToString();
}

TEST_F(DateTimeUtilsTest, SpanTextsCountTheWholeSpanInTheirUnit) {
    struct Case {
        TimeSpan span;
        std::string text;
    };
    // Here a unit keeps its upper bound, unlike in the ago texts: 60 s is told in seconds and 61 s
    // in minutes, and 24 h is still told in hours. What lies below the last unit shown is dropped,
    // so 2 days, 4 hours and 30 minutes loses the 30 minutes.
    std::vector<Case> cases = {
        {TimeSpan::FromMilliseconds(250), "0.25 seconds"},
        {TimeSpan::FromSeconds(1), "1.00 seconds"},
        {TimeSpan::FromSeconds(42.7), "42 seconds"},
        {TimeSpan::FromSeconds(60), "60 seconds"},
        {TimeSpan::FromSeconds(61), "1 minutes"},
        {TimeSpan::FromHours(1), "60 minutes"},
        {TimeSpan(0, 3, 5, 0), "3 hours and 5 minutes"},
        {TimeSpan::FromDays(1), "24 hours and 0 minutes"},
        {TimeSpan(2, 4, 30, 0), "2 days and 4 hours"},
    };
    for (const Case& c : cases) EXPECT_EQ(DateTimeUtils::GetPrettyTimeSpan(c.span), c.text) << c.span.ToString();
}

}  // namespace
}  // namespace Pellow::test
