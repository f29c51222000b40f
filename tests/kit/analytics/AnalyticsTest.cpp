/*
 * Follows events from the calls that send them through the analytics manager to the two back ends,
 * and checks what the fake services receive. A test builds the tree, changes remote values where
 * needed, and then gives consent, which starts the back ends; this order matters because the
 * values are read on the way. Until a back end has started it holds its events in a pool, and
 * afterwards they pass straight through. Design, progression and advert events go to the
 * game-analytics service, while impressions come from the mediation callbacks and go to the hosted
 * one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Toggle.h"
#include "kit/analytics/BLAnalyticsTrackingButton.h"
#include "kit/analytics/BLFirebaseCustomAdImpression.h"
#include "tests/kit/analytics/AnalyticsFixture.h"

namespace Brightloop::test {
namespace {

using vb::hosted::DependencyStatus;
using vb::hosted::GAEvent;
using A = BLAnalytics::AdAction;
using T = BLAnalytics::AdType;

class AnalyticsTest : public AnalyticsFixture {};

TEST_F(AnalyticsTest, EventsSentBeforeConsentAreHeldByEachBackEndAndSentInOrderOnceItHasStarted) {
    Build();
    vb::Engine::Step();
    BLAnalytics::NewProgressionEvent(LevelStatus::Start, "Level-1");
    BLAnalytics::NewDesignEvent("first", 2.0f);
    BLAnalytics::NewDesignEvent("second", {{"k", "v"}});
    BLAnalytics::NewAdEvent(A::Show, T::Interstitial, "HouseNet", "level_end");
    // An impression is raised on the mediation callbacks and not sent through BLAnalytics, so it
    // ends up in a different pool from the four events above.
    BLMediation::Callbacks().OnInterstitialAdImpression.Invoke("int", Ad(0.02));
    vb::Engine::StepFrames(30);
    EXPECT_TRUE(Events().empty()) << "no back end starts before consent";
    EXPECT_EQ(hostedAnalytics.Count("ad_impression"), 0);
    // These are the progression event, the two design events and the advert event. The core's load
    // report isn't among them, as it comes only after consent.
    EXPECT_EQ(ga->PoolEvents.size(), 4u);
    EXPECT_EQ(firebase->PoolEvents.size(), 1u) << "the hosted back end holds impressions only";

    Consent();
    ASSERT_TRUE(ga->IsInitialized());
    ASSERT_EQ(Events().size(), 4u);
    EXPECT_EQ(Events()[0].kind, GAEvent::Kind::Progression);
    // The dash survives in a progression part, while the blank in "Level 3" and the dash in a
    // field value become underscores in the cases of the next test.
    EXPECT_EQ(Events()[0].parts, (std::vector<std::string>{"Level-1"}));
    EXPECT_EQ(Events()[1].name, "first");
    EXPECT_EQ(Events()[1].value, 2.0);
    EXPECT_EQ(Events()[2].name, "second");
    EXPECT_EQ(Events()[3].kind, GAEvent::Kind::Ad);
    for (const GAEvent& e : Events()) EXPECT_TRUE(e.submitted);
    EXPECT_TRUE(ga->PoolEvents.empty());
    ASSERT_EQ(hostedAnalytics.Count("ad_impression"), 1);

    BLAnalytics::NewDesignEvent("after");
    EXPECT_EQ(DesignIds().back(), "after") << "once started, events go straight through";
}

TEST_F(AnalyticsTest, TheGameAnalyticsServiceGetsSafeNamesScoresAndAdEventsItHasSlotsFor) {
    Build();
    Consent();
    ASSERT_TRUE(ga->IsInitialized());
    struct Case {
        const char* name;
        std::function<void()> send;
        GAEvent::Kind kind;
        std::string id;
        std::vector<std::string> parts;
        std::optional<double> value;
        BLAnalytics::Fields fields;
    };
    // A blank becomes an underscore and an empty text becomes "ND". A score brings a second part
    // with it, so "L" with 250 is sent as "L:ND", while without a score one part is enough. A
    // design event with fields loses its number: the 9 given with "f" doesn't arrive. Of the
    // advert cases only the shown interstitial is sent as an advert event; the others become
    // design events such as "AdImpression:MREC:default", with the network moved into a field.
    const std::vector<Case> cases = {
        {"completion without score", [] { BLAnalytics::NewProgressionEvent(LevelStatus::Complete, "Level 3"); },
         GAEvent::Kind::Progression, "Level_3", {"Level_3"}, std::nullopt, {}},
        {"completion with score", [] { BLAnalytics::NewProgressionEvent(LevelStatus::Complete, "L", "", 250); },
         GAEvent::Kind::Progression, "L:ND", {"L", "ND"}, 250.0, {}},
        {"blank in an id", [] { BLAnalytics::NewDesignEvent("two words", 1.5f); }, GAEvent::Kind::Design, "two_words",
         {}, 1.5, {}},
        {"empty id", [] { BLAnalytics::NewDesignEvent(""); }, GAEvent::Kind::Design, "ND", {}, 0.0, {}},
        {"dash and blank in a field", [] { BLAnalytics::NewDesignEvent("f", {{"a key", "x-y z"}, {"e", ""}}, 9.0f); },
         GAEvent::Kind::Design, "f", {}, std::nullopt, {{"a_key", "x_y_z"}, {"e", "ND"}}},
        {"impression on an MREC", [] { BLAnalytics::NewAdEvent(A::Impression, T::MREC, "Net A", "default"); },
         GAEvent::Kind::Design, "AdImpression:MREC:default", {}, std::nullopt, {{"sdkNetwork", "Net_A"}}},
        {"dismissed interstitial", [] { BLAnalytics::NewAdEvent(A::Dismissed, T::Interstitial, "N", "shop"); },
         GAEvent::Kind::Design, "AdDismissed:Interstitial:shop", {}, std::nullopt, {{"sdkNetwork", "N"}}},
        {"shown app-open", [] { BLAnalytics::NewAdEvent(A::Show, T::AppOpen, "N", "p"); }, GAEvent::Kind::Design,
         "AdShow:AppOpen:p", {}, std::nullopt, {{"sdkNetwork", "N"}}},
        {"shown interstitial", [] { BLAnalytics::NewAdEvent(A::Show, T::Interstitial, "Net A", "level end"); },
         GAEvent::Kind::Ad, "Net_A", {"Show", "Interstitial", "level_end"}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing before each case lets the check below demand exactly one event, so a case that
        // sent two would fail.
        gameAnalytics.ClearEvents();
        c.send();
        ASSERT_EQ(Events().size(), 1u);
        const GAEvent e = Events()[0];
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.name, c.id);
        // Empty parts in a case mean that they aren't compared. An empty value, in contrast, is
        // compared and demands that no number was sent.
        if (!c.parts.empty()) {
            EXPECT_EQ(e.parts, c.parts);
        }
        EXPECT_EQ(e.value, c.value);
        EXPECT_EQ(e.fields, c.fields);
    }
}

TEST_F(AnalyticsTest, TheDeviceClassNeedsMoreThan4000MegabytesAndMoreThanFourProcessors) {
    struct Case {
        int memory, processors;
        const char* expected;
    };
    // Both limits are exclusive and both must be passed: 4000 MB is low even with 16 processors,
    // 4096 MB is low with 4, and 4001 MB with 5 is just enough.
    for (const Case& c : {Case{4000, 16, "LowEnd"}, Case{4096, 8, "HighEnd"}, Case{4096, 4, "LowEnd"},
                          Case{4001, 5, "HighEnd"}, Case{2048, 2, "LowEnd"}}) {
        SCOPED_TRACE(std::to_string(c.memory) + " MB, " + std::to_string(c.processors));
        EXPECT_EQ(BLGameAnalytics::DeviceClass(c.memory, c.processors), c.expected);
    }
}

TEST_F(AnalyticsTest, TheStartSetsUpTheServiceAndTheHealthSwitchesFollowTheRemoteValue) {
    for (int health : {1, 0}) {
        SCOPED_TRACE(health);
        // The fixture is torn down and set up again by hand so that each pass starts from fresh
        // state; a back end that had already started wouldn't read the changed value.
        TearDown();
        SetUp();
        // The start reaches this service, built anew in each pass, so its call count covers this
        // pass alone.
        vb::hosted::FakeGameAnalyticsService service;
        Build();
        // The override has to stand between Build and Consent, because the value is read when the
        // back end starts.
        BLRemoteConfig::OverrideDefaultValue("bl_health_events", BLRemoteValue(int32_t{health}));
        Consent();
        ASSERT_TRUE(ga->IsInitialized());
        const auto& s = service.Settings();
        std::vector<bool> switches{s.submitErrors,  s.nativeErrorReporting, s.submitStartupEvent, s.fpsHistogram,
                                   s.memoryHistogram, s.healthEvents,       s.hardwareTracking,   s.memoryTracking};
        // The eight switches move together: all on for 1, all off for 0.
        EXPECT_EQ(switches, std::vector<bool>(8, health == 1));
        ASSERT_EQ(s.platforms.size(), 1u);
        EXPECT_EQ(s.platforms[0].platform, "Android");
        EXPECT_FALSE(s.platforms[0].gameKey.empty());
        EXPECT_TRUE(service.ImpressionsSubscribed());
        EXPECT_EQ(service.initializeCalls(), 1);
        // The class depends on the machine that runs the test, so either answer will do; the
        // limits themselves are tested above.
        EXPECT_TRUE(service.CustomDimension01() == "HighEnd" || service.CustomDimension01() == "LowEnd");
    }
}

TEST_F(AnalyticsTest, EventSubmissionFollowsTheAnalyticsConsentAtStart) {
    // This narrows the full agreement given in SetUp, and must come before Consent since the start
    // takes its setting from it.
    BLUserConsent::GdprStatus().AnalyticsAccepted = false;
    Build();
    Consent();
    ASSERT_TRUE(ga->IsInitialized());
    EXPECT_FALSE(gameAnalytics.EventSubmissionEnabled());
    BLAnalytics::NewDesignEvent("refused");
    ASSERT_EQ(Events().size(), 1u);
    // The refused event still arrives at the service, which records it as not submitted. The back
    // end doesn't drop it.
    EXPECT_FALSE(Events()[0].submitted);
}

TEST_F(AnalyticsTest, MissingKeysFailTheStartAndKeepTheHeldEvents) {
    auto* settings = AddSettings<BLGameAnalyticsSettings>("BLGameAnalyticsSettings", "bl_game_analytics",
                                                          "GameAnalytics", "1.0.0");
    settings->gameAnalyticsAndroidGameKey = "key";
    // A key made only of blanks counts as missing, even though the other key is filled in.
    settings->gameAnalyticsAndroidSecretKey = "   ";
    vb::LogCapture log;
    Build();
    BLAnalytics::NewDesignEvent("held");
    Consent();
    EXPECT_FALSE(ga->IsInitialized());
    EXPECT_EQ(log.Count("[BL GameAnalytics] Some Key is missing in BL GameAnalytics Settings"), 1);
    EXPECT_TRUE(gameAnalytics.IsInitialized()) << "the service is started with what it was given";
    EXPECT_EQ(ga->PoolEvents.size(), 2u) << "the held event and the core's load report";
    // The unfiltered list is read here, so not even the consent result may have been sent.
    EXPECT_TRUE(gameAnalytics.Events().empty());
}

TEST_F(AnalyticsTest, WithoutTheServiceObjectTheStartFails) {
    vb::LogCapture log;
    Build(false);
    Consent();
    EXPECT_FALSE(ga->IsInitialized());
    // COMPLETED means that the start has ended, not that it worked. Code waiting on the status
    // must also ask IsInitialized.
    EXPECT_EQ(ga->GetInitializationStatus(), InitializationStatus::COMPLETED);
    EXPECT_EQ(log.Count("the GameAnalytics object was not created in the scene", vb::LogLevel::Error), 1);
    EXPECT_EQ(gameAnalytics.initializeCalls(), 0);
}

TEST_F(AnalyticsTest, ABackEndSwitchedOffRemotelyNeitherReceivesNorHoldsEvents) {
    Build();
    // The switch is set before the first event and before consent, so it covers both the holding
    // phase and the time after the start.
    BLRemoteConfig::OverrideDefaultValue("BLGameAnalytics", BLRemoteValue(int32_t{0}));
    BLAnalytics::NewDesignEvent("before");
    Consent();
    BLAnalytics::NewDesignEvent("after");
    EXPECT_TRUE(ga->PoolEvents.empty());
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(gameAnalytics.initializeCalls(), 0);
    EXPECT_TRUE(gameAnalytics.Settings().platforms.empty());
}

TEST_F(AnalyticsTest, AThrowingListenerIsLoggedAsCriticalAndEndsThatBroadcastOnly) {
    Build();
    Consent();
    ASSERT_TRUE(ga->IsInitialized());
    int after = 0;
    // Added after the back ends, so the back ends run first; the listener after the thrower never does.
    int id = BLAnalytics::Callbacks().OnSendDesignEventSimple.Subscribe(
        [](const std::string& eventId, float) {
            if (eventId == "boom") throw std::runtime_error("listener broke");
        });
    BLAnalytics::Callbacks().OnSendDesignEventSimple.Subscribe([&](const std::string&, float) { ++after; });
    vb::LogCapture log;
    // The exception stops inside the sender, so game code that sends an event never sees it. The
    // back ends subscribed earlier, which is why the service still counts this event once.
    EXPECT_NO_THROW(BLAnalytics::NewDesignEvent("boom"));
    EXPECT_EQ(log.Count("[BL Analytics] An exception was raised while sending Design Event :listener broke",
                        vb::LogLevel::Error),
              1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(gameAnalytics.CountDesign("boom"), 1);
    BLAnalytics::Callbacks().OnSendDesignEventSimple.Unsubscribe(id);
    BLAnalytics::NewDesignEvent("calm");
    EXPECT_EQ(after, 1) << "the next broadcast reaches everyone";

    // Here the exception comes from the service, below the back end, and is caught and logged at
    // the same place as the listener's.
    gameAnalytics.RefuseDesign("refused");
    EXPECT_NO_THROW(BLAnalytics::NewDesignEvent("refused"));
    EXPECT_EQ(log.Count("An exception was raised while sending Design Event :design event refused: refused"), 1);
}

TEST_F(AnalyticsTest, ImpressionsReachTheHostedServiceOnlyOnceItsDependenciesAreAvailable) {
    struct Case {
        DependencyStatus status;
        int expected;
    };
    for (const Case& c : {Case{DependencyStatus::Available, 1}, Case{DependencyStatus::UnavailableMissing, 0}}) {
        SCOPED_TRACE(vb::hosted::DependencyStatusName(c.status));
        TearDown();
        SetUp();
        // The answer is scripted to take half a second. Consent runs only six frames, about 0.1
        // seconds, so the impression below arrives while the check is still open; the 60 frames
        // after it go well past the answer.
        dependencies.Script(c.status, 0.5f);
        // The fake is a member of the fixture and isn't rebuilt by SetUp, so its count carries
        // over from the first pass and only the difference is compared.
        const int checksBefore = dependencies.checks();
        Build();
        Consent();
        BLMediation::Callbacks().OnInterstitialAdImpression.Invoke("int-unit", Ad(0.0125));
        EXPECT_EQ(hostedAnalytics.Count("ad_impression"), 0) << "the check has not answered";
        vb::Engine::StepFrames(60);
        EXPECT_EQ(firebase->IsInitialized(), c.expected == 1);
        ASSERT_EQ(hostedAnalytics.Count("ad_impression"), c.expected);
        EXPECT_EQ(dependencies.checks(), checksBefore + 1);
        if (!c.expected) {
            EXPECT_EQ(firebase->PoolEvents.size(), 1u) << "held for the life of the process";
            continue;
        }
        const auto& e = hostedAnalytics.Events()[0];
        // The unit name is the id passed to the callback, "int-unit", and not the "int" inside the
        // advert info.
        vb::hosted::HostedParameters expected{{"ad_platform", std::string("AppLovin")},
                                              {"ad_source", std::string("HouseNet")},
                                              {"ad_unit_name", std::string("int-unit")},
                                              {"ad_format", std::string("INTER")},
                                              {"currency", std::string("USD")},
                                              {"value", 0.0125}};
        EXPECT_EQ(e.parameters, expected);
        EXPECT_TRUE(e.collected);
        EXPECT_TRUE(Events().empty()) << "impressions are not game-analytics events";
    }
}

TEST_F(AnalyticsTest, TheCustomImpressionComponentRecordsASecondEventThroughTheHostedBackEnd) {
    Build();
    Under(root, "Custom")->AddComponent<BLFirebaseCustomAdImpression>();
    // Raised before consent, so a single held impression must yield both events once the back end
    // has started.
    BLMediation::Callbacks().OnRewardedAdImpression.Invoke("rv", Ad(0.5));
    Consent(30);
    ASSERT_EQ(hostedAnalytics.Count("custom_ad_impression"), 1);
    ASSERT_EQ(hostedAnalytics.Count("ad_impression"), 1);
    // Ad() puts "INTER" in the info, so "REWARDED" can only come from which callback was raised.
    // The format sits at index 3 of the parameters.
    EXPECT_EQ(std::get<std::string>(hostedAnalytics.Events()[0].parameters[3].second), "REWARDED");
    BLMediation::Callbacks().OnMrecAdImpression.Invoke("mrec", Ad(0.1));
    EXPECT_EQ(hostedAnalytics.Count("custom_ad_impression"), 2);
}

TEST_F(AnalyticsTest, TheToggleShowsAndSetsTheAnalyticsConsentWithoutReconfiguringStartedBackEnds) {
    Build();
    Consent();
    ASSERT_TRUE(gameAnalytics.EventSubmissionEnabled());
    vb::GameObject* go = vb::GameObject::Create("Toggle");
    // The object stays inactive while it is put together, so the button comes alive only after its
    // toggle has been assigned.
    go->SetActive(false);
    auto* toggle = go->AddComponent<vb::Toggle>();
    auto* button = go->AddComponent<BLAnalyticsTrackingButton>();
    button->enableAnalyticsToggle = toggle;
    // The toggle is set to the opposite of the consent, without an event, so finding it on after
    // activation proves that the button set it.
    toggle->SetIsOnWithoutNotify(false);
    go->SetActive(true);
    EXPECT_TRUE(toggle->isOn()) << "shows the current consent";
    vb::LogCapture log;
    toggle->SetIsOn(false);
    EXPECT_FALSE(BLUserConsent::GdprStatus().AnalyticsAccepted);
    EXPECT_EQ(log.Count("Analytics consent changed to : False"), 1);
    EXPECT_TRUE(gameAnalytics.EventSubmissionEnabled()) << "a started back end keeps its set-up";
}

TEST_F(AnalyticsTest, EventIdsJoinTheirPartsWithColons) {
    EXPECT_EQ(BLAnalytics::CreateEventId({}), "");
    EXPECT_EQ(BLAnalytics::CreateEventId({"one"}), "one");
    EXPECT_EQ(BLAnalytics::CreateEventId({"cpe_post_request", "failure", "m"}), "cpe_post_request:failure:m");
    // Colons are replaced too, as well as dashes and blanks, so an id joined by CreateEventId
    // doesn't keep its colons as a hosted event name.
    EXPECT_EQ(BLFireBase::ValidEventName("a:b-c d"), "a_b_c_d");
}

}  // namespace
}  // namespace Brightloop::test
