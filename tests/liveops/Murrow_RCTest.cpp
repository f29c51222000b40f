/*
 * Runs the game's remote configuration start-up against fake hosted services and checks what ends
 * up in the live record, in stored settings and in the hub. A run registers defaults, fetches,
 * activates, copies the values into the record and saves it; a failed fetch skips the saving but
 * still starts the hub. However it goes, a run must report its end exactly once. Tests script the
 * service and write any stored text before StartRun, then step frames until the end and read the
 * collected outcomes. The run's state is shared, so tests with several cases rebuild the fixture
 * for each one.
 */
#include <gtest/gtest.h>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "liveops/MeticaManager.h"
#include "tests/liveops/MakerRemoteConfigFixture.h"

namespace Pellow::test {
namespace {

using Outcome = vb::hosted::FakeMakerRemoteConfig::Outcome;
using vb::hosted::DependencyStatus;

class Murrow_RCTest : public MakerRemoteConfigFixture {};

// Nothing is stored beforehand and the service sends only the cohort, so the other values in the
// record come from the registered defaults.
TEST_F(Murrow_RCTest, AFirstSuccessfulRunStoresTheRegisteredDefaultsInFieldOrder) {
    service.ScriptSuccess({{"user_cohort", "leantojump"}});
    StartRun();
    RunUntilEnded();
    ASSERT_EQ(ended, std::vector<bool>{true});
    EXPECT_TRUE(Murrow_RC::IsInitCompleted());
    EXPECT_EQ(record().Character_Prizes, "4500+9000+15000+12000+12000");
    EXPECT_EQ(record().Reward_Prices_Tab, (std::vector<std::string>{"50", "100", "150"}));
    EXPECT_EQ(record().ui_shop_version, 0) << "the registered default, not the type's 1";
    EXPECT_EQ(record().Item_Prices, "0") << "an integer default read as text";
    // The order matters: defaults are in place before the fetch, and the fetched values are
    // activated last. There are 37 registered keys but only 30 saved fields, so the two numbers
    // are not meant to match.
    EXPECT_EQ(service.calls(), (std::vector<std::string>{"SetDefaults 37", "Fetch 0", "Activate"}));

    // One compact line, one member per field, in field order.
    std::string stored = Stored();
    EXPECT_EQ(stored.find('\n'), std::string::npos);
    EXPECT_EQ(stored.find(": "), std::string::npos);
    vb::Json j = vb::Json::parse(stored);
    std::vector<std::string> members;
    for (auto it = j.begin(); it != j.end(); ++it) members.push_back(it.key());
    // The expected order comes from writing a fresh record through the same Serialize, so the
    // comparison follows the type. The fixed size and the first and last names below then catch a
    // field that was added, removed or moved at either end.
    vb::Json expected = vb::Json::object();
    vb::FieldIO io = vb::FieldIO::Writer(expected);
    Murrow_RC_Vars fresh;
    fresh.Serialize(io);
    std::vector<std::string> fields;
    for (auto it = expected.begin(); it != expected.end(); ++it) fields.push_back(it.key());
    EXPECT_EQ(members, fields);
    ASSERT_EQ(fields.size(), 30u);
    EXPECT_EQ(fields.front(), "test_build");
    EXPECT_EQ(fields.back(), "showWormhole");
    // The list is stored as a real array, although the service delivers it as one text joined with
    // plus signs.
    EXPECT_TRUE(j["Reward_Prices_Tab"].is_array());

    // The "Cohort" event carries the service's cohort.
    int cohorts = 0;
    // Other events may be recorded as well, so only the "Cohort" ones are counted, and there must
    // be exactly one.
    for (const auto& e : hostedAnalytics.Events())
        if (e.name == "Cohort") {
            ++cohorts;
            EXPECT_EQ(e.parameters, (vb::hosted::HostedParameters{{"name", std::string("leantojump")}}));
        }
    EXPECT_EQ(cohorts, 1);
}

TEST_F(Murrow_RCTest, StoredValuesBecomeTheDefaultsOfKeysTheServiceStopsSending) {
    // The stored text holds one value from the keys that fall back to fixed defaults,
    // Character_Prizes, and two from those that keep the stored value. That makes both rules
    // visible in one run.
    vb::StoredSettings::SetString(Murrow_RC_Vars::StoredKey,
                                  R"({"IS_reward_coins":9,"level_data":"2,1","Character_Prizes":"1+2"})");
    service.ScriptSuccess({{"reward_prices", "10++30"}});
    StartRun();
    RunUntilEnded();
    ASSERT_TRUE(Murrow_RC::IsInitCompleted());
    EXPECT_EQ(record().IS_reward_coins, 9) << "keys 23-37 keep the last good run's value";
    EXPECT_EQ(record().level_data, "2,1");
    EXPECT_EQ(record().Character_Prizes, "4500+9000+15000+12000+12000") << "keys 12-22 fall back to fixed";
    // The text is split at each plus sign and empty pieces are kept: "10++30" gives "10", an empty
    // entry and "30". Positions in the list therefore stay as they were sent.
    EXPECT_EQ(record().Reward_Prices_Tab, (std::vector<std::string>{"10", "", "30"}));
}

TEST_F(Murrow_RCTest, AThrottledFetchRunsTheHubOnTheStoredValuesAndSavesNothing) {
    // A text with a single member, so that any save would show: a written record has all its
    // fields.
    const std::string before = R"({"IS_cooldown":"45"})";
    vb::StoredSettings::SetString(Murrow_RC_Vars::StoredKey, before);
    service.ScriptOutcome(Outcome::Throttled, 0.0f, "2031-01-01 10:00:00");
    vb::LogCapture log;
    StartRun();
    RunUntilEnded();
    // Further frames after the end, so a second end or a late save would be caught by the checks
    // below.
    vb::Engine::StepFrames(30);
    EXPECT_EQ(ended, std::vector<bool>{false});
    EXPECT_FALSE(Murrow_RC::IsInitCompleted());
    EXPECT_TRUE(log.Contains("Fetch throttled until 2031-01-01 10:00:00"));
    // The date is empty until the hub's Init stamps it, so these tests use it as the sign that
    // Init ran.
    EXPECT_FALSE(hub->inter_lastseen_date().empty()) << "the hub's Init ran";
    EXPECT_EQ(record().IS_cooldown, "45");
    EXPECT_EQ(Stored(), before);
}

// These failures come before the fetch, and they differ from a failed fetch in that the hub is not
// started at all.
TEST_F(Murrow_RCTest, WithoutAnInstanceOrWithFaultedDefaultsTheRunFailsWithoutTheHub) {
    struct Case {
        const char* name;
        bool noInstance;
        const char* error;
    };
    for (Case c : {Case{"no instance", true, "Firebase Remote Config instance is null"},
                   Case{"defaults faulted", false, "Failed to set defaults: disk full"}}) {
        SCOPED_TRACE(c.name);
        // The fixture is taken down and set up again for each case, since the run's ended state
        // and the collected outcomes would otherwise carry over. The framework's own closing
        // TearDown then handles the last case.
        TearDown();
        SetUp();
        if (c.noInstance)
            service.ScriptNoInstance();
        else
            service.ScriptDefaultsFault("disk full");
        vb::LogCapture log;
        StartRun();
        RunUntilEnded();
        EXPECT_EQ(ended, std::vector<bool>{false});
        EXPECT_TRUE(log.Contains(c.error, vb::LogLevel::Error));
        EXPECT_TRUE(hub->inter_lastseen_date().empty()) << "no hub Init";
        EXPECT_FALSE(vb::StoredSettings::HasKey(Murrow_RC_Vars::StoredKey));
    }
}

// Every way a run could stop short ends it as a failed fetch does, by 10 s after consent at the latest.
TEST_F(Murrow_RCTest, ARunThatCannotFinishEndsAsFailedByTenSecondsAfterConsent) {
    struct Case {
        const char* name;
        std::function<void(Murrow_RCTest&)> script;
        // When false the dependency check is never started, so nothing but the deadline can end
        // the run.
        bool startCheck;
        bool atDeadline;  // ends at the deadline rather than when the cause is known
    };
    // The first three cases give an answer after 0.5 s that rules out success, so the run can end
    // then. In the last two no answer comes at all.
    const std::vector<Case> cases = {
        {"pending", [](Murrow_RCTest& t) { t.service.ScriptOutcome(Outcome::Pending, 0.5f); }, true, false},
        {"no known status", [](Murrow_RCTest& t) { t.service.ScriptOutcome(Outcome::Canceled, 0.5f); }, true, false},
        {"unavailable",
         [](Murrow_RCTest& t) { t.dependencies.Script(DependencyStatus::UnavailableMissing, 0.5f); }, true, false},
        {"silent check", [](Murrow_RCTest& t) { t.dependencies.ScriptSilence(); }, true, true},
        {"check never started", [](Murrow_RCTest&) {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.script(*this);
        StartRun(c.startCheck);
        float after = RunUntilEnded();
        ASSERT_TRUE(Murrow_RC::HasRunEnded());
        if (c.atDeadline) {
            // The tolerance is about three frames at 60 a second, enough for the deadline to be
            // noticed on a frame boundary.
            EXPECT_NEAR(after, Murrow_RC::RunDeadlineSeconds, 0.05f);
        } else {
            // The cause is known after 0.5 s, so an end within 1 s shows that the run did not sit
            // out the deadline.
            EXPECT_LT(after, 1.0f);
        }
        vb::Engine::StepFrames(12 * 60);  // past the deadline: still one end
        EXPECT_EQ(ended, std::vector<bool>{false});
        EXPECT_FALSE(hub->inter_lastseen_date().empty()) << "the hub's Init ran, as after a failed fetch";
        // A waiter that comes late (a restart's start-up) gets the outcome at once.
        int late = -1;
        // A return value of 0 goes with the callback having been called at once. The variable
        // starts at -1 to tell "not called" from the expected false, which turns it into 0.
        EXPECT_EQ(Murrow_RC::WhenRunEnded(nullptr, [&](bool ok) { late = ok; }), 0);
        EXPECT_EQ(late, 0);
    }
}

TEST_F(Murrow_RCTest, AResultAfterTheDeadlineIsLoggedAndDropped) {
    // The answer is due at 11 s, one second after the 10 s deadline has ended the run.
    service.ScriptSuccess({{"character_prizes", "1+1"}}, 11.0f);
    vb::LogCapture log;
    StartRun();
    RunUntilEnded();
    EXPECT_EQ(ended, std::vector<bool>{false});
    // Three more seconds take the run past the moment when the late answer arrives.
    vb::Engine::StepFrames(3 * 60);
    EXPECT_TRUE(log.Contains("The fetch's result came after the run had ended", vb::LogLevel::Warning));
    EXPECT_EQ(ended, std::vector<bool>{false});
    EXPECT_FALSE(Murrow_RC::IsInitCompleted());
    EXPECT_NE(record().Character_Prizes, "1+1");
    EXPECT_FALSE(vb::StoredSettings::HasKey(Murrow_RC_Vars::StoredKey));
    // The late result is dropped before activation, so its values do not become the service's
    // active ones either.
    EXPECT_EQ(service.CountCalls("Activate"), 0);
}

// The event is raised once and not replayed for later subscribers. Code that may arrive after the
// end has to use WhenRunEnded, which answers in both situations.
TEST_F(Murrow_RCTest, ListenersAddedAfterTheEndAreNotCalledButWaitersAre) {
    service.ScriptSuccess({});
    StartRun();
    RunUntilEnded();
    ASSERT_TRUE(Murrow_RC::IsInitCompleted());
    int raised = 0;
    Murrow_RC::InitCompleted.Subscribe([&](bool) { ++raised; });
    bool answer = false;
    EXPECT_EQ(Murrow_RC::WhenRunEnded(nullptr, [&](bool ok) { answer = ok; }), 0);
    vb::Engine::StepFrames(5);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(answer);

    // A second start of the run is refused, and a second Murrow_RC (a restart) removes itself.
    vb::LogCapture log;
    Murrow_RC::Instance()->InitializeFirebase();
    EXPECT_TRUE(log.Contains("Firebase already initialized, skipping initialization", vb::LogLevel::Warning));
    // The reference turns false once its object has been destroyed, which is how the test sees
    // that the whole object went and not just the component.
    vb::Ref<vb::GameObject> second(vb::GameObject::Create("Murrow_RC (restart)"));
    second->AddComponent<Murrow_RC>();
    vb::Engine::StepFrames(2);
    EXPECT_FALSE(second);
    EXPECT_EQ(ended, std::vector<bool>{true});
    // Neither the refused start nor the second object has fetched again.
    EXPECT_EQ(service.CountCalls("Fetch"), 1);
}

// The Has and Get readers follow different rules, so callers have to check Has before they trust a
// value from Get.
TEST_F(Murrow_RCTest, ReadingsFollowTheServicesTexts) {
    service.ScriptSuccess({{"showWormhole", "false"}, {"secondsBeforeFirstBonusOffer", "12a"},
                           {"showTripleCoins", "2"}});
    StartRun();
    RunUntilEnded();
    EXPECT_FALSE(Murrow_RC::HasBool("showWormhole")) << "a false value reads as absent";
    // This key was not sent, yet it reads as present because its registered default counts for a
    // boolean.
    EXPECT_TRUE(Murrow_RC::HasBool("noDeathByTrampoline"));
    // "12a" is not a number as a whole, so the key reads as absent and Get gives 0 instead of the
    // leading 12.
    EXPECT_FALSE(Murrow_RC::HasInt("secondsBeforeFirstBonusOffer"));
    EXPECT_EQ(Murrow_RC::GetInt("secondsBeforeFirstBonusOffer"), 0);
    EXPECT_TRUE(Murrow_RC::HasInt("showTripleCoins"));
    EXPECT_EQ(Murrow_RC::GetInt("showTripleCoins"), 2);
    EXPECT_FALSE(Murrow_RC::HasInt("secondsNeededForNextBonusOffer")) << "not sent: the reader's fallback applies";
    // Get still returns the registered default of 250 although Has says no. For integers, unlike
    // booleans, a default does not count as present.
    EXPECT_EQ(Murrow_RC::GetInt("secondsNeededForNextBonusOffer"), 250);
    EXPECT_FALSE(Murrow_RC::HasInt("no_such_key"));
}

TEST_F(Murrow_RCTest, ABadStoredRecordIsLoggedAndTheRestApplies) {
    struct Case {
        const char* name;
        const char* text;
        int coins;          // IS_reward_coins after loading
        std::string cooldown;  // IS_cooldown after loading
    };
    // 5 and "30" are the values without any stored record. In the last case only the member of the
    // wrong type is skipped: the coins stay at 5 while the cooldown becomes "12".
    for (Case c : {Case{"not an object", R"(["IS_reward_coins", 7])", 5, "30"},
                   Case{"not JSON", "{IS_reward_coins:", 5, "30"},
                   Case{"a member of the wrong type", R"({"IS_reward_coins":"seven","IS_cooldown":"12"})", 5, "12"}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // With a failed fetch nothing from the service is copied or saved, so the values checked
        // below come from loading the stored text alone.
        service.ScriptOutcome(Outcome::Failure);
        vb::StoredSettings::SetString(Murrow_RC_Vars::StoredKey, c.text);
        vb::LogCapture log;
        StartRun();
        RunUntilEnded();
        // One error for each bad text, whether the whole record or just one member was unusable.
        EXPECT_EQ(log.CountLevel(vb::LogLevel::Error), 1);
        EXPECT_EQ(record().IS_reward_coins, c.coins);
        EXPECT_EQ(record().IS_cooldown, c.cooldown);
        EXPECT_EQ(Stored(), c.text) << "kept until the next good save";
    }
}

// The ad/offer layer's pacing applies at once, but only a later good run's save keeps it; the
// server's own pacing keys are registered, never copied.
TEST_F(Murrow_RCTest, AdOfferPacingIsKeptOnlyByALaterGoodRunsSave) {
    for (bool good : {false, true}) {
        SCOPED_TRACE(good ? "a good run" : "a failed run");
        TearDown();
        SetUp();
        if (good)
            service.ScriptSuccess({{"IS_cooldown", "99"}, {"show_IS_every_Y", "7"}});
        else
            service.ScriptOutcome(Outcome::Failure);
        // The objects are created without starting the run, so the pacing can be handed over
        // before consent is given.
        CreateObjects();
        AdSettings s;
        s.IS_cooldown = 45;
        s.show_IS_at_level_X = 4;
        s.show_IS_every_Y = 3;
        s.reset_cooldown_rwrd = true;
        // The numbers arrive as integers and are kept in the record as text, 45 as "45", while the
        // flag stays a boolean.
        MeticaManager::OnAdSettingsUpdated.Invoke(s);
        EXPECT_EQ(record().IS_cooldown, "45");
        EXPECT_EQ(record().show_IS_at_level_X, "4");
        EXPECT_EQ(record().show_IS_every_Y, "3");
        EXPECT_TRUE(record().reset_cooldown_rwrd);
        EXPECT_FALSE(vb::StoredSettings::HasKey(Murrow_RC_Vars::StoredKey)) << "the hand-over saves nothing";
        // Consent and the dependency check are the two things the run waits for, so it starts only
        // after the hand-over has been checked.
        Brightloop::BLUserConsent::Complete();
        Brightloop::BLFirebaseDependencyChecker::Instance()->StartChecking();
        RunUntilEnded();
        ASSERT_EQ(ended, std::vector<bool>{good});
        // In the good run the service sent "99" for this key and "7" for show_IS_every_Y, and
        // neither reaches the record.
        EXPECT_EQ(record().IS_cooldown, "45") << "the server's value is never copied";
        EXPECT_EQ(record().show_IS_every_Y, "3");
        if (!good) {
            // After a failed run the pacing lives only in memory and would be gone at the next
            // launch.
            EXPECT_FALSE(vb::StoredSettings::HasKey(Murrow_RC_Vars::StoredKey));
            continue;
        }
        // The good run saves the whole record, and the pacing handed over earlier is stored along
        // with it.
        vb::Json stored = vb::Json::parse(Stored());
        EXPECT_EQ(stored["IS_cooldown"], "45");
        EXPECT_EQ(stored["show_IS_at_level_X"], "4");
        EXPECT_EQ(stored["show_IS_every_Y"], "3");
        EXPECT_EQ(stored["reset_cooldown_rwrd"], true);
    }
}

}  // namespace
}  // namespace Pellow::test
