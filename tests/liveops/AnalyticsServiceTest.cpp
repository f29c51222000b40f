/*
 * Drives the analytics service through its tracking calls and checks what reaches a recording
 * platform: event names, property names with their order, value texts, and the super properties
 * that go with an event. The service keeps static state (A/B switches, active cohort) and uses
 * stored settings, so the fixture resets the first and keeps the second in memory around each
 * test. Tests that inspect events build the recorder, then obtain the service through
 * EnsureService, then track. Other tests cover the cohort draw, remote values that replace local
 * flags, and error log lines that become ConsoleError events.
 */
#include <gtest/gtest.h>

#include <locale>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/time/TimeTracker.h"
#include "liveops/Analytics.h"
#include "liveops/AnalyticsConfig.h"
#include "liveops/AnalyticsService.h"
#include "liveops/Murrow_RC.h"
#include "liveops/MP_MurrowObject.h"
#include "kit/analytics/BLFirebaseDependencyChecker.h"
#include "kit/monetisation/BLUserConsent.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingAnalytics.h"

namespace Pellow::test {
namespace {

class AnalyticsServiceTest : public vb::test::EngineFixture {
protected:
    // The settings move to memory before the static services are reset and before any test body
    // runs, so cohorts and fail counts written here stay out of the settings kept on disk.
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        Murrow_RC::ResetForTests();
        AnalyticsService::ResetForTests();
        Brightloop::BLUserConsent::Reset();
        Brightloop::BLFirebaseDependencyChecker::ResetForTests();
    }
    // The engine goes down first, so its components are finished before the static state they may
    // use is reset.
    void TearDown() override {
        EngineFixture::TearDown();
        AnalyticsService::ResetForTests();
        Murrow_RC::ResetForTests();
        Brightloop::BLUserConsent::Reset();
        Brightloop::BLFirebaseDependencyChecker::ResetForTests();
        vb::StoredSettings::UseInMemory();
    }
    // Returns the names in the order the container yields them. An expected list such as Fails On
    // Level, then AB Cohort, is not alphabetical, so comparing whole vectors checks the order as
    // well as the set of names.
    static std::vector<std::string> Keys(const AnalyticsProperties& p) {
        std::vector<std::string> keys;
        for (auto& [k, v] : p) keys.push_back(k);
        return keys;
    }
};

TEST_F(AnalyticsServiceTest, LoadStartCarriesNothingAndTheLevelEventsCarryTheirProperties) {
    RecordingAnalyticsPlatform recorder;
    AnalyticsService* service = RecordingAnalyticsPlatform::EnsureService();
    service->TrackLoadStart();
    // This has to be an ASSERT: the next check reads events[0], which would be out of range if
    // nothing had been recorded.
    ASSERT_EQ(recorder.Names(), std::vector<std::string>{"Load Start"});
    EXPECT_FALSE(recorder.events[0].hasProperties);
    EXPECT_EQ(recorder.superPushes, 0) << "no super properties are pushed for the load start";

    service->TrackLoadEnd(1.5f);
    EXPECT_EQ(recorder.Last("Load End")->Text("Load Time"), "1.5");
    EXPECT_EQ(Keys(recorder.Last("Load End")->properties),
              (std::vector<std::string>{"Load Time", "Render Texture Max", "Render Texure Min"}));

    AnalyticsService::TrackLevelBegin();
    ASSERT_NE(recorder.Last("Level Begin"), nullptr);
    // Level Begin passes a property set that happens to be empty, while Load Start passes none at
    // all. hasProperties is what tells the two apart.
    EXPECT_TRUE(recorder.Last("Level Begin")->hasProperties);
    EXPECT_TRUE(recorder.Last("Level Begin")->properties.empty());

    // Only bound sources appear: here the value store, and the three that are always there.
    EXPECT_EQ(Keys(recorder.Last("Level Begin")->superProperties),
              (std::vector<std::string>{"Fails On Level", "AB Cohort", "First Time App Version", "AB NoDeathByTrampoline"}));
}

TEST_F(AnalyticsServiceTest, FailsOnLevelCountsTheCurrentFailAndAWinResetsItAfterItsEvent) {
    RecordingAnalyticsPlatform recorder;
    RecordingAnalyticsPlatform::EnsureService();
    AnalyticsService::TrackLevelFailed();
    // The counter goes up before the event's super properties are read, so the first failure
    // already reports 1 and the second 2.
    EXPECT_EQ(recorder.Last("Level Failed")->SuperText("Fails On Level"), "1");
    AnalyticsService::TrackLevelFailed();
    EXPECT_EQ(recorder.Last("Level Failed")->SuperText("Fails On Level"), "2");
    EXPECT_EQ(Keys(recorder.Last("Level Failed")->properties), (std::vector<std::string>{"Object Hit", "Target Number"}));
    AnalyticsService::TrackLevelFinished();
    // Finishing still reports the 2 failures that came before the win. The reset falls between
    // this event and Level Complete, which therefore reports 0.
    EXPECT_EQ(recorder.Last("Level Finished")->SuperText("Fails On Level"), "2");
    EXPECT_EQ(Keys(recorder.Last("Level Finished")->properties),
              (std::vector<std::string>{"Average FPS", "Level Award", "Can Continue", "Level Key", "Time Taken", "Flip Count"}));
    AnalyticsService::TrackLevelComplete();
    EXPECT_EQ(recorder.Last("Level Complete")->SuperText("Fails On Level"), "0");
    EXPECT_EQ(vb::StoredSettings::GetInt(AnalyticsValueStore::GetKey(AnalyticsService::kLevelFails)), 0);
}

TEST_F(AnalyticsServiceTest, TheCatalogueNamesAndCutsAsTheBackEndsExpect) {
    RecordingAnalyticsPlatform recorder;
    RecordingAnalyticsPlatform::EnsureService();
    const std::string longText(200, 'x');
    AnalyticsService::TrackLumetException(longText, "ShowBannerAd");
    // A text of 200 characters is cut to its first 128, without an ellipsis. The location is
    // passed on as given, and the five characters of "short" further down stay whole.
    EXPECT_EQ(recorder.Last("Mg Exception")->Text("Exception"), std::string(128, 'x'));
    EXPECT_EQ(recorder.Last("Mg Exception")->Text("Location"), "ShowBannerAd");
    AnalyticsService::TrackLumetException("short", "ShowBannerAd");
    EXPECT_EQ(recorder.Last("Mg Exception")->Text("Exception"), "short");
    // Characters, not bytes: a two-byte letter is never cut in half.
    std::string accented, first128;
    for (int i = 0; i < 200; ++i) accented += "\xC3\xA9";
    for (int i = 0; i < 128; ++i) first128 += "\xC3\xA9";
    AnalyticsService::TrackLumetException("x" + accented, "ShowBannerAd");
    // The single-byte x takes one of the 128 places and leaves 127 for the accented letters.
    // first128 holds 128 letters of two bytes, 256 bytes, so dropping its last two bytes leaves
    // those 127. A cut at 128 bytes would have kept only 63 whole letters and half of the next.
    EXPECT_EQ(recorder.Last("Mg Exception")->Text("Exception"), "x" + first128.substr(0, first128.size() - 2));
    AnalyticsService::TrackLumetException(accented, "ShowBannerAd");
    EXPECT_EQ(recorder.Last("Mg Exception")->Text("Exception"), first128);

    // The offer and the reward share a name; only the reward has a level and an action.
    AnalyticsService::TrackBonusLevelOffered("bonus-1");
    // An exact comparison of the key list proves that the level and the action are absent here,
    // not merely empty.
    EXPECT_EQ(Keys(recorder.Last("Bonus Level Rewarded")->properties), std::vector<std::string>{"Bonus Campaign ID"});
    AnalyticsService::TrackBonusLevelRewarded("Bonus Screen Rewarded Ad", "bonus-1", 4);
    EXPECT_EQ(recorder.Last("Bonus Level Rewarded")->Text("Bonus Level"), "4");
    EXPECT_EQ(recorder.Last("Bonus Level Rewarded")->Text("Ad Display Action"), "Bonus Screen Rewarded Ad");
    // Last finds only the newest event of a name, so the count is needed to show that offer and
    // reward were both sent.
    EXPECT_EQ(recorder.Count("Bonus Level Rewarded"), 2);

    AnalyticsService::TrackInterstitialAdViewed("Failed Screen", 0.25, "net");
    EXPECT_EQ(recorder.Last("Interstitial Ad Viewed")->Text("Ad Revenue"), "0.25");

    MapConfig map;
    map.Name = "Funfair";
    AnalyticsService::TrackZoneComplete(map);
    EXPECT_EQ(recorder.Last("Zone Complete")->Text("Map"), "Funfair");
    // Find gives null for a name that was not sent, so this checks that Zone is left out
    // altogether instead of being sent with an empty text.
    EXPECT_EQ(recorder.Last("Zone Complete")->Find("Zone"), nullptr);
}

// A user's locale with a decimal comma, for the program's streams.
struct CommaDecimals : std::numpunct<char> {
    // Together the three overrides make a stream print 1234.5 as 1.234,5: a comma for the
    // decimals, a point between thousands, and groups of three digits.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(AnalyticsServiceTest, NumberTextsKeepTheirPointInACommaLocale) {
    RecordingAnalyticsPlatform recorder;
    AnalyticsService* service = RecordingAnalyticsPlatform::EnsureService();
    // The locale object takes ownership of the new facet, so nothing here deletes it. Streams
    // created from now on pick up this global locale, which is why it is set before the tracking
    // calls that format the numbers.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    service->TrackLoadEnd(1234.5f);
    AnalyticsService::TrackRewardedAdViewed("Failed Screen Skip", 0.0125, "net");
    // The old locale comes back before the checks, so neither their failure messages nor later
    // tests print numbers with commas.
    std::locale::global(previous);
    EXPECT_EQ(recorder.Last("Load End")->Text("Load Time"), "1234.5");
    EXPECT_EQ(recorder.Last("Rewarded Ad Viewed")->Text("Ad Revenue"), "0.0125");
}

TEST_F(AnalyticsServiceTest, AStoredEmptyCohortIsNeverDrawnAgain) {
    // A configuration that would put everybody who draws into its one cohort.
    AnalyticsConfig* config = ConfigFinder::Instance()->AnalyticsConfig();
    ASSERT_NE(config, nullptr);
    // The configuration object is reached through a shared instance, so its cohorts and pool are
    // copied here and put back at the end of the test.
    const std::vector<std::string> cohorts = config->ABTestCohorts();
    const int pool = config->MaximumABPercentagePoolPerCohort();
    config->SetABTestCohorts({"leantojump"}, 100);
    AnalyticsService* service = RecordingAnalyticsPlatform::EnsureService();
    // These two values together describe a player whose draw has been made and who landed in no
    // cohort. The flag, not the cohort text, records that the draw took place.
    vb::StoredSettings::SetString(AnalyticsService::cHaveSetABGroupKey, "true");
    vb::StoredSettings::SetString(AnalyticsService::cActiveABGroupKey, "");
    for (int start = 0; start < 5; ++start) service->TrackLoadStart();
    EXPECT_FALSE(AnalyticsService::IsParticipatingInABTest());
    // The fallback "unset" separates a key that is still stored with an empty value from one that
    // has been removed.
    EXPECT_EQ(vb::StoredSettings::GetString(AnalyticsService::cActiveABGroupKey, "unset"), "");
    // Without the stored draw the same configuration does draw.
    vb::StoredSettings::DeleteKey(AnalyticsService::cHaveSetABGroupKey);
    // With the flag gone the next load start draws again, and a single cohort with a pool of 100
    // takes every player, so the result does not depend on chance.
    service->TrackLoadStart();
    EXPECT_EQ(AnalyticsService::ActiveABTestCohort.value_or(""), "leantojump");
    // The checks since the configuration was changed are all EXPECT, which lets the test run on to
    // this line after a failure. An ASSERT among them would return early and leave the changed
    // cohorts behind.
    config->SetABTestCohorts(cohorts, pool);
}

TEST_F(AnalyticsServiceTest, DistanceFromPerfectMeasuresFromTheEdgeOfTheRange) {
    struct Case {
        float perfect, launched, range, distance;
    };
    // The expected values follow two branches. Below the perfect value the result is the plain
    // gap: 30 - 27 = 3 and 30 - 20 = 10. At or above it the result is twice the range less the
    // overshoot: 10 - 3 = 7, and 10 - 0 = 10 for an exact hit.
    for (const Case& c : {Case{30, 27, 5, 3}, Case{30, 33, 5, 7}, Case{30, 30, 5, 10}, Case{30, 20, 10, 10}}) {
        EXPECT_FLOAT_EQ(AnalyticsService::DistanceFromPerfect(c.perfect, c.launched, c.range), c.distance)
            << c.perfect << " " << c.launched << " " << c.range;
    }
}

class ThrowingComponent : public vb::Component {
public:
    // Throws on each frame it is updated, so the number of exceptions logged equals the number of
    // frames it lives through.
    void Update() override { throw std::runtime_error("broken"); }
};

TEST_F(AnalyticsServiceTest, OnlyErrorLinesAreSentAndLinesFromOtherThreadsWaitForTheMainThread) {
    RecordingAnalyticsPlatform recorder;
    RecordingAnalyticsPlatform::EnsureService();
    vb::Log::Info("an ordinary line");
    vb::Log::Warning("a warning");
    EXPECT_EQ(recorder.Count("ConsoleError"), 0);
    vb::Log::Error("the main thread's error");
    ASSERT_EQ(recorder.Count("ConsoleError"), 1);
    EXPECT_EQ(recorder.Last("ConsoleError")->Text("Type"), "Error");
    EXPECT_EQ(recorder.Last("ConsoleError")->Text("Log String"), "the main thread's error");
    EXPECT_EQ(recorder.Last("ConsoleError")->Text("LogType"), "Error");

    // An exception that escapes a component's frame is an exception, not an ordinary error.
    vb::GameObject* thrower = vb::GameObject::Create("Thrower");
    thrower->AddComponent<ThrowingComponent>();
    // The engine catches what Update throws and logs it, so the exception does not leave Step and
    // the test goes on.
    vb::Engine::Step();
    // The thrower must go before the later steps. Otherwise each of them would log another
    // exception and upset the exact counts below.
    vb::DestroyImmediate(thrower);
    ASSERT_EQ(recorder.Count("ConsoleError"), 2);
    EXPECT_EQ(recorder.Last("ConsoleError")->Text("Type"), "Exception");
    EXPECT_EQ(recorder.Last("ConsoleError")->Text("LogType"), "Exception");
    EXPECT_NE(recorder.Last("ConsoleError")->Text("Log String").find("broken"), std::string::npos);

    std::thread worker([] { vb::Log::Error("a worker's error"); });
    // Joining guarantees that the worker's line has been logged before the count is read, so an
    // unchanged 2 means the line is waiting and not merely late.
    worker.join();
    EXPECT_EQ(recorder.Count("ConsoleError"), 2) << "not sent from the worker's thread";
    vb::Engine::Step();
    ASSERT_EQ(recorder.Count("ConsoleError"), 3);
    EXPECT_EQ(recorder.Last("ConsoleError")->Text("Log String"), "a worker's error");
    EXPECT_EQ(recorder.Last("ConsoleError")->Text("Type"), "Error");
    // A second frame shows that the waiting line was taken off the queue when it was sent and is
    // not sent again.
    vb::Engine::Step();
    EXPECT_EQ(recorder.Count("ConsoleError"), 3);
}

// A platform whose every event fails and logs an error about it.
class FailingPlatform : public AnalyticsPlatform {
public:
    void SetNickname(const std::string&) override {}
    void TrackEvent(const std::string& name, const AnalyticsProperties*) override {
        // The count comes before the error is logged, so it would also include any event that this
        // very error caused. If such errors were sent on, each event would produce the next one
        // without end.
        ++events;
        vb::Log::Error("could not send " + name);
    }
    void SetSuperProperties(const AnalyticsProperties&) override {}
    int events = 0;
};

TEST_F(AnalyticsServiceTest, APlatformsOwnErrorIsNotSentAgain) {
    FailingPlatform failing;
    // The platform is registered by address and lives on this test's stack, so it has to be
    // removed before the test returns.
    Analytics::AddListeningPlatform(&failing);
    RecordingAnalyticsPlatform recorder;
    RecordingAnalyticsPlatform::EnsureService();
    vb::Log::Error("first");
    // Removal comes ahead of the ASSERT below, which could leave the function early and keep a
    // pointer to a dead object registered.
    Analytics::RemoveListeningPlatform(&failing);
    EXPECT_EQ(failing.events, 1);
    ASSERT_EQ(recorder.Count("ConsoleError"), 1);
    EXPECT_EQ(recorder.Last("ConsoleError")->Text("Log String"), "first");
}

TEST_F(AnalyticsServiceTest, NoEventPassesForAPlayerOutsideEveryCohortButTheSuperPropertiesDo) {
    // Built with false, the recorder is subject to the cohort rule. The tests above use the
    // default and receive their events with no cohort stored.
    RecordingAnalyticsPlatform recorder(false);
    AnalyticsService* service = RecordingAnalyticsPlatform::EnsureService();
    service->TrackLoadStart();  // the shipped settings: outside, stored
    AnalyticsService::TrackLevelBegin();
    AnalyticsService::TrackJumped(true, 30, 30);
    EXPECT_TRUE(recorder.events.empty());
    // Load Start pushes no super properties, so the two pushes come from Level Begin and the jump,
    // although neither event itself was passed on.
    EXPECT_EQ(recorder.superPushes, 2);

    // A stored cohort lets them through.
    AnalyticsService::ResetForTests();
    // The cohort is written after the reset and before the load start, the call that takes the
    // stored cohort into use.
    vb::StoredSettings::SetString(AnalyticsService::cActiveABGroupKey, "leantojump");
    service->TrackLoadStart();
    AnalyticsService::TrackLevelBegin();
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"Load Start", "Level Begin"}));
    EXPECT_EQ(recorder.Last("Level Begin")->SuperText("AB Cohort"), "leantojump");
}

TEST_F(AnalyticsServiceTest, RemoteSwitchesReplaceTheirFlagsAndAnUnreachableConfigurationKeepsThem) {
    // As shipped the maker's configuration is unreachable: the wormhole stays in play. The run starts
    // once consent is complete and the hosted services' check (started by their analytics back end)
    // has answered.
    vb::GameObject::Create("MP_MurrowObject")->AddComponent<MP_MurrowObject>();
    vb::GameObject::Create("Murrow_RC")->AddComponent<Murrow_RC>();
    RecordingAnalyticsPlatform::EnsureService();
    vb::Engine::Step();
    Brightloop::BLUserConsent::Complete();
    Brightloop::BLFirebaseDependencyChecker::Instance()->StartChecking();
    // The limit of 60 frames turns a run that never ends into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 60 && !Murrow_RC::HasRunEnded(); ++i) vb::Engine::Step();
    ASSERT_TRUE(Murrow_RC::HasRunEnded());
    // Ended and completed are separate answers: a run that cannot reach its configuration ends
    // without completing, and the flags keep their starting values.
    EXPECT_FALSE(Murrow_RC::IsInitCompleted());
    EXPECT_TRUE(AnalyticsService::ABTestShowWormhole);
    EXPECT_FALSE(AnalyticsService::ABTestNoDeathByTrampoline);
    EXPECT_EQ(AnalyticsService::ABTestShowTripleCoins, 0);

    struct Case {
        std::map<std::string, int> remote;
        bool wormhole, noDeath;
        int tripleCoins;
    };
    const Case cases[] = {
        {{}, true, false, 0},
        {{{"showWormhole", 0}}, false, false, 0},
        {{{"showWormhole", 1}}, true, false, 0},
        {{{"noDeathByTrampoline", 1}, {"showTripleCoins", 2}}, true, true, 2},
    };
    for (const Case& c : cases) {
        // The reset gives each case the same starting flags, wormhole on, no-death off and triple
        // coins 0, so the first case with no remote keys expects exactly these.
        AnalyticsService::ResetForTests();
        // The first callback tells whether a key exists and the second reads it. The read uses
        // at(), which throws for a missing key, so this also checks that a value is asked for only
        // after its key was found.
        AnalyticsService::ApplyRemoteSwitches([&](const std::string& k) { return c.remote.count(k) > 0; },
                                              [&](const std::string& k) { return c.remote.at(k); });
        EXPECT_EQ(AnalyticsService::ABTestShowWormhole, c.wormhole) << c.remote.size();
        EXPECT_EQ(AnalyticsService::ABTestNoDeathByTrampoline, c.noDeath) << c.remote.size();
        EXPECT_EQ(AnalyticsService::ABTestShowTripleCoins, c.tripleCoins) << c.remote.size();
    }
    // A remote false turns a switch that was on off again.
    AnalyticsService::ABTestNoDeathByTrampoline = true;
    AnalyticsService::ApplyRemoteSwitches([](const std::string& k) { return k == "noDeathByTrampoline"; },
                                          [](const std::string&) { return 0; });
    EXPECT_FALSE(AnalyticsService::ABTestNoDeathByTrampoline);
}

TEST_F(AnalyticsServiceTest, ASwitchToAGroupBeyondTheListChangesNothing) {
    AnalyticsService* service = RecordingAnalyticsPlatform::EnsureService();
    vb::LogCapture log;
    service->SwitchToABTestGroup(3);
    EXPECT_TRUE(log.Contains("[AnalyticsService] No AB tests exists for selected group", vb::LogLevel::Error));
    // The refusal must leave no trace in storage: with this flag written, later load starts would
    // treat the player's draw as already made.
    EXPECT_FALSE(vb::StoredSettings::HasKey(AnalyticsService::cHaveSetABGroupKey));
    EXPECT_FALSE(AnalyticsService::IsParticipatingInABTest());
}

}  // namespace
}  // namespace Pellow::test
