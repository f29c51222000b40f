/*
 * Checks the two analytics platforms: one turns named events into attribution tokens, the other
 * writes them to a game backend. The backend one logs in only when consent is complete, analytics
 * is accepted and the device is reachable, and it writes an event only when it is logged in and
 * consent allows it. A fake backend records each call as text, and the tests count calls by how
 * that text begins. Consent, reachability, the installed backend and the service's state are
 * global, so the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "gameflow/GameController.h"
#include "hosted/AttributionSdk.h"
#include "engine/core/Engine.h"
#include "hosted/FakeGameBackend.h"
#include "hosted/OfflineGameBackend.h"
#include "kit/monetisation/BLUserConsent.h"
#include "liveops/Analytics.h"
#include "liveops/AnalyticsConfig.h"
#include "liveops/AnalyticsPlatformAdjust.h"
#include "liveops/AnalyticsPlatformPlayfab.h"
#include "liveops/AnalyticsService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingAnalytics.h"

namespace Pellow::test {
namespace {

class AnalyticsPlatformsTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Settings are kept in memory, so the tests neither read nor change what is stored on the
        // machine.
        vb::StoredSettings::UseInMemory();
        AnalyticsService::ResetForTests();
        Brightloop::BLUserConsent::Reset();
        AnalyticsPlatformPlayfab::SetDeviceReachable(true);
        backend.loggedIn = false;
        backend.Install();
    }
    void TearDown() override {
        // The engine goes down before the backend is taken out, so that anything called during its
        // tear-down still finds the fake in place.
        EngineFixture::TearDown();
        vb::hosted::GameBackend::SetInstance(nullptr);
        AnalyticsPlatformPlayfab::SetDeviceReachable(false);
        Brightloop::BLUserConsent::Reset();
        AnalyticsService::ResetForTests();
    }
    int Calls(const std::string& prefix) const { return backend.Count(prefix); }

    vb::hosted::FakeGameBackend backend;
};

TEST_F(AnalyticsPlatformsTest, TheAttributionPlatformSendsOneEventPerExactlyMatchingRow) {
    vb::hosted::FakeAttributionSdk sdk;
    AnalyticsConfig config;
    // The first two rows share a name and both send, giving two events for one call. The third
    // differs only in case and sends none, and neither does an event without a row or an empty
    // name.
    config.SetAdjustEvents({{"Level Complete", "tok-a"}, {"Level Complete", "tok-b"}, {"level complete", "tok-c"},
                            {"Jumped", "tok-d"}});
    AnalyticsPlatformAdjust* adjust = vb::GameObject::Create("adjust")->AddComponent<AnalyticsPlatformAdjust>();
    adjust->Init(&config);
    AnalyticsProperties none;
    adjust->TrackEvent("Level Complete", &none);
    adjust->TrackEvent("Level Failed", &none);
    adjust->TrackEvent("", &none);
    ASSERT_EQ(sdk.events().size(), 2u);
    EXPECT_EQ(sdk.CountEvents("tok-a"), 1);
    EXPECT_EQ(sdk.CountEvents("tok-b"), 1);
    EXPECT_EQ(sdk.CountEvents("tok-c"), 0) << "names match in their case";
    // This SDK is a local of the test and the fixture does not know of it, so the global pointer
    // is cleared here before the object goes away.
    vb::hosted::AttributionSdk::SetInstance(nullptr);
}

// Event names become lower case with underscores for spaces, so "ConsoleError" gets no underscore.
// Property keys merely lose their spaces and keep their case.
TEST_F(AnalyticsPlatformsTest, BackendNamesAndBodiesMergeTheSuperProperties) {
    struct Case {
        const char *event, *name;
    };
    for (const Case& c : {Case{"Level Complete", "level_complete"}, Case{"ConsoleError", "consoleerror"},
                          Case{"Load Start", "load_start"}})
        EXPECT_EQ(AnalyticsPlatformPlayfab::EventName(c.event), c.name);
    EXPECT_EQ(AnalyticsPlatformPlayfab::PlayfabStyleKey("Average FPS"), "AverageFPS");

    AnalyticsPlatformPlayfab* playfab = vb::GameObject::Create("pf")->AddComponent<AnalyticsPlatformPlayfab>();
    playfab->SetSuperProperties({{"Fails On Level", 2}, {"AB Cohort", std::string("leantojump")}, {"Level", 3}});
    const AnalyticsProperties failed{{"Object Hit", std::string("Spikes")}, {"Target Number", 1}, {"Level", 4}};
    // The super properties come first, in their own order, and the event's value wins where both
    // have a key: "Level" keeps its third place but carries 4 instead of 3. The event's remaining
    // properties follow.
    EXPECT_EQ(playfab->EventBody(&failed),
              R"({"FailsOnLevel":2,"ABCohort":"leantojump","Level":4,"ObjectHit":"Spikes","TargetNumber":1})");
    EXPECT_EQ(playfab->EventBody(nullptr), "{}") << "an event without properties carries no super properties";
    // A log line that is not UTF-8 still makes an event, with a replacement character.
    const AnalyticsProperties line{{"Log String", std::string("cannot open caf\xC3")}};
    std::string body;
    // The byte C3 opens a two-byte UTF-8 character that never comes. The body must hold the
    // replacement character U+FFFD, encoded as EF BF BD, instead of failing on it.
    EXPECT_NO_THROW(body = playfab->EventBody(&line));
    EXPECT_NE(body.find("\"LogString\":\"cannot open caf\xEF\xBF\xBD\""), std::string::npos) << body;
}

TEST_F(AnalyticsPlatformsTest, TheBackendPlatformLogsInOnlyOnceConsentAllowsAnalytics) {
    struct Case {
        const char* name;
        bool reachable, analyticsAccepted, loginExpected;
    };
    for (const Case& c : {Case{"accepted", true, true, true}, Case{"refused", true, false, false},
                          Case{"unreachable", false, true, false}}) {
        SCOPED_TRACE(c.name);
        backend.loggedIn = false;
        // The recorded calls add up, so they are cleared for each case to be counted from zero.
        backend.calls.clear();
        Brightloop::BLUserConsent::Reset();
        AnalyticsPlatformPlayfab::SetDeviceReachable(c.reachable);
        vb::GameObject* go = vb::GameObject::Create("analytics");
        go->AddComponent<GameController>();
        AnalyticsPlatformPlayfab* playfab = go->AddComponent<AnalyticsPlatformPlayfab>();
        AnalyticsConfig config;
        playfab->Init(&config);
        AnalyticsProperties none;
        playfab->TrackEvent("Level Begin", &none);
        EXPECT_EQ(Calls("LoginWithAndroidDeviceID"), 0) << "nothing before consent";
        EXPECT_EQ(Calls("WritePlayerEvent"), 0);

        // The answer is set before consent is completed, because completion is the moment at which
        // the platform decides whether to log in.
        Brightloop::BLUserConsent::GdprStatus().AnalyticsAccepted = c.analyticsAccepted;
        Brightloop::BLUserConsent::Complete();
        EXPECT_EQ(Calls("LoginWithAndroidDeviceID"), c.loginExpected ? 1 : 0);
        EXPECT_EQ(Calls("UpdatePlayerStatistics {level="), c.loginExpected ? 1 : 0);
        playfab->TrackEvent("Level Begin", &none);
        // Exactly one write, although the event was tracked twice: the one from before consent was
        // dropped, not kept for sending after the login.
        EXPECT_EQ(Calls("WritePlayerEvent {level_begin"), c.loginExpected ? 1 : 0);

        // A login made elsewhere lets events through only while consent allows analytics.
        backend.loggedIn = true;
        playfab->TrackEvent("Jumped", &none);
        // The unreachable case expects a write here, so reachability holds back the login but not
        // the events of a player who is already logged in.
        EXPECT_EQ(Calls("WritePlayerEvent {jumped"), c.analyticsAccepted ? 1 : 0);
        // Destroyed at once, so that this case's platform cannot react when the next case
        // completes consent.
        vb::DestroyImmediate(go);
    }
}

TEST_F(AnalyticsPlatformsTest, TheOfflineBackendRefusesThePlatformsCallsAndTheFakeAnswersThem) {
    struct Outcome {
        int successes = 0, failures = 0;
    };
    auto callAll = [](vb::hosted::GameBackend& b, Outcome& o) {
        auto ok = [&o] { ++o.successes; };
        auto fail = [&o](const vb::hosted::BackendError& e) {
            EXPECT_EQ(e.Error, vb::hosted::BackendErrorCode::ServiceUnavailable);
            ++o.failures;
        };
        b.LoginWithAndroidDeviceID("device", true, ok, fail);
        b.WritePlayerEvent("level_begin", "{}", ok, fail);
        b.UpdatePlayerStatistics({{"level", 1}}, ok, fail);
    };
    // Called directly and not installed, so the fixture's fake stays the global backend.
    vb::hosted::OfflineGameBackend offline;
    Outcome refused;
    callAll(offline, refused);
    EXPECT_EQ(refused.successes, 0);
    // No frame has run since the calls, so the offline backend must refuse before each call
    // returns.
    EXPECT_EQ(refused.failures, 3);
    EXPECT_FALSE(offline.IsLoggedIn());

    Outcome answered;
    callAll(backend, answered);
    // The fake answers later than the call, so frames have to run before its successes are
    // counted.
    vb::Engine::StepFrames(2);
    EXPECT_EQ(answered.successes, 3);
    EXPECT_TRUE(backend.IsLoggedIn());
    EXPECT_EQ(Calls("LoginWithAndroidDeviceID {device, create}"), 1);
}

TEST_F(AnalyticsPlatformsTest, AFailedWriteIsLoggedOnceAndNotWrittenAgain) {
    vb::GameObject* go = vb::GameObject::Create("analytics");
    go->AddComponent<AnalyticsPlatformPlayfab>();
    go->AddComponent<Analytics>();
    go->AddComponent<AnalyticsValueStore>();
    go->AddComponent<AnalyticsService>();
    RecordingAnalyticsPlatform recorder;
    Brightloop::BLUserConsent::SetFullConsent(true);
    backend.loggedIn = true;
    // Held answers leave the write pending, so the test itself decides when it fails, after the
    // log capture has begun.
    backend.HoldAnswers(true);
    AnalyticsService::TrackLevelBegin();
    ASSERT_EQ(Calls("WritePlayerEvent {level_begin"), 1);
    vb::LogCapture log;
    // The write fails later; its error line becomes an error event, which the backend is not sent.
    ASSERT_TRUE(backend.Fail("WritePlayerEvent", "down"));
    EXPECT_EQ(log.Count("Error tracking event into playfab: ", vb::LogLevel::Error), 1);
    EXPECT_EQ(recorder.Count("ConsoleError"), 1);
    // If the error event were written to the backend too, a failing backend could answer each
    // failure with another failing write. The recorder shows that other platforms still receive
    // the event.
    EXPECT_EQ(Calls("WritePlayerEvent {consoleerror"), 0);
}

}  // namespace
}  // namespace Pellow::test
