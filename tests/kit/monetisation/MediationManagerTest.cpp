/*
 * Exercises the mediation manager through the public calls a game makes: showing ads, swapping a
 * rewarded ad for an interstitial, deciding when an app-open ad is due, and counting impressions
 * and revenue. Most tests build the tree, script how the fake SDK loads and shows each unit, start
 * the kit and run simulated time. They then check the answers given to callbacks, the SDK's
 * recorded calls, analytics events or stored values. The impression counter and the lifetime-value
 * tracker are also called directly, without a tree, because they keep their state in stored
 * settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "kit/monetisation/BLMediationAdAppOpenAbstract.h"
#include "kit/monetisation/BLMediationImpressionCounter.h"
#include "kit/monetisation/BLMediationLtvTracker.h"
#include "tests/kit/monetisation/MediationFixture.h"

namespace Brightloop::test {
namespace {

using vb::hosted::FakeMediationSdk;

class MediationManagerTest : public MediationFixture {
protected:
    // Interstitial "int" and rewarded "rv" units that fill with the given revenues.
    void StartWith(double rvRevenue, double intRevenue, bool rvFills = true, bool intFills = true) {
        // The scripts go in before Start because that is when loading begins. A unit scripted as
        // silent gets no answer to its load and so does not become ready.
        Build();
        Units({"INT:0:ANDROID:int", "RV:0:ANDROID:rv"});
        sdk.ScriptLoad("rv", rvFills ? FakeMediationSdk::Load::Fill(rvRevenue) : FakeMediationSdk::Load::Silent());
        sdk.ScriptLoad("int", intFills ? FakeMediationSdk::Load::Fill(intRevenue) : FakeMediationSdk::Load::Silent());
        Start();
    }
    int RewardEvents(BLAnalytics::AdType type) {
        return analytics.CountAds(BLAnalytics::AdAction::RewardReceived, type);
    }
};

TEST_F(MediationManagerTest, TimeSinceLastInterstitialIsMinusOneUntilADisplayThenCountsAndADisplayResetsIt) {
    StartWith(0.01, 0.02);
    Run(2);
    EXPECT_FLOAT_EQ(BLMediation::TimeSinceLastInterstitial(), -1.0f);
    // The ad stays open for ten seconds, so the reading three seconds later is taken while it is
    // still on screen. The time therefore counts from the display, not from the close.
    sdk.ScriptShow("int", {false, true, 10.0f});
    BLMediation::ShowInterstitial();
    Run(0.1f);
    float first = BLMediation::TimeSinceLastInterstitial();
    EXPECT_GE(first, 0.0f);
    EXPECT_LT(first, 0.1f);
    Run(3);
    // Compared with the first reading rather than with 3 alone, because the ad had already been up
    // for a few frames when that was taken.
    EXPECT_NEAR(BLMediation::TimeSinceLastInterstitial(), first + 3.0f, 0.05f);
    Run(10);
    // The first ad has closed by now, and the unit needs a new fill before it can be shown again.
    ASSERT_TRUE(RunUntil([] { return BLMediation::IsInterstitialReady(); }));
    BLMediation::ShowInterstitial();
    Run(0.1f);
    EXPECT_LT(BLMediation::TimeSinceLastInterstitial(), 0.1f) << "a later display starts it again";
}

TEST_F(MediationManagerTest, TheRewardedRequestShowsTheInterstitialInsteadWhenTheBackfillRuleSaysSo) {
    struct Case {
        const char* name;
        bool on, rvReady, intReady;
        double rv, inter;
        const char* shown;
    };
    // The interstitial takes over when the switch is on, an interstitial is ready, and the
    // rewarded ad is either not ready or pays less. For example, 0.01 against 0.02 swaps, while
    // 0.03 against 0.02 does not.
    const Case cases[] = {
        {"cheaper rewarded", true, true, true, 0.01, 0.02, "ShowAd INTER"},
        {"rewarded not ready", true, false, true, 0.05, 0.02, "ShowAd INTER"},
        {"rewarded pays more", true, true, true, 0.03, 0.02, "ShowAd REWARDED"},
        {"switch off", false, true, true, 0.01, 0.02, "ShowAd REWARDED"},
        {"no interstitial ready", true, true, false, 0.01, 0.02, "ShowAd REWARDED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Build();
        Units({"INT:0:ANDROID:int", "RV:0:ANDROID:rv"});
        Remote("bl_enable_int_backfill_for_rv", BLRemoteValue(c.on));
        sdk.ScriptLoad("rv", FakeMediationSdk::Load::Fill(c.rv));
        sdk.ScriptLoad("int", FakeMediationSdk::Load::Fill(c.inter));
        // A unit not ready: its first fill is spent by a show that closes at once, and it does not refill.
        const char* spent = !c.rvReady ? "rv" : !c.intReady ? "int" : nullptr;
        // Queued behind the fill above, so the load that follows the spending show gets no answer
        // and the unit stays not ready.
        if (spent) sdk.ScriptLoad(spent, FakeMediationSdk::Load::Silent());
        Start();
        if (spent) {
            sdk.ScriptShow(spent, {false, true, 0.0f});
            if (!c.rvReady) BLMediationManager::Instance()->Callbacks().ShowRewarded.Invoke(nullptr, "spend");
            else BLMediationManager::Instance()->Callbacks().ShowInterstitial.Invoke(nullptr, "spend");
            Run(1);
        }
        // Confirms that the case really is in the state its row describes. Otherwise the expected
        // ad could show for the wrong reason.
        ASSERT_EQ(BLMediation::IsRewardedReady(), c.rvReady);
        ASSERT_EQ(BLMediation::IsInterstitialReady(), c.intReady);
        // The spending show is already in the call list, so the request is judged by the increase
        // of one and not by the total.
        int before = sdk.CountCalls("ShowAd");
        BLMediation::ShowRewarded([](bool) {}, "shop");
        ASSERT_EQ(sdk.CountCalls("ShowAd"), before + 1);
        EXPECT_EQ(sdk.calls().back().rfind(c.shown, 0), 0u) << sdk.calls().back();
    }
}

TEST_F(MediationManagerTest, ABackfilledRewardIsPaidOnceOnThatInterstitialsCloseAndReportedWithBothUnits) {
    Build();
    Units({"INT:0:ANDROID:int", "RV:0:ANDROID:rv"});
    Remote("bl_enable_int_backfill_for_rv", BLRemoteValue(true));
    sdk.ScriptLoad("rv", FakeMediationSdk::Load::Fill(0.01));
    sdk.ScriptLoad("int", FakeMediationSdk::Load::Fill(0.02));
    Start();
    std::vector<bool> answers;
    int rewarded = 0;
    // The reward report must name the interstitial that was shown, although the game asked for a
    // rewarded ad.
    manager->Callbacks().OnRewardedAdRewardReceived.Subscribe([&](const BLAdInfo& info) {
        ++rewarded;
        EXPECT_EQ(info.AdUnitIdentifier, "int");
    });
    BLMediation::ShowRewarded([&](bool r) { answers.push_back(r); }, "shop");
    Run(2);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_EQ(rewarded, 1);
    // The analytics reward event is likewise filed under the format that was shown.
    EXPECT_EQ(RewardEvents(BLAnalytics::AdType::Interstitial), 1);
    ASSERT_EQ(analytics.Count("AdBackfilledImpressionEvent"), 1);
    const AnalyticsProbe::Design e = analytics.Last("AdBackfilledImpressionEvent");
    // The first five fields describe the interstitial that was shown, and the Original ones the
    // rewarded ad it replaced. The order of the fields is part of the comparison.
    BLAnalytics::Fields expected{{"AdPlacement", "shop"},        {"AdType", "INTER"},         {"AdUnitId", "int"},
                                 {"AdNetwork", "Fake"},          {"AdRevenue", "0.02"},       {"OriginalAdType", "REWARDED"},
                                 {"OriginalAdUnitId", "rv"},     {"OriginalAdNetwork", "Fake"}, {"OriginalAdRevenue", "0.01"}};
    EXPECT_EQ(e.fields, expected);
    EXPECT_EQ(e.value, 0.0f);
}

TEST_F(MediationManagerTest, ABackfillThatFailsToDisplayDropsItsRewardSoALaterInterstitialPaysNothing) {
    Build();
    Units({"INT:0:ANDROID:int", "RV:0:ANDROID:rv"});
    Remote("bl_enable_int_backfill_for_rv", BLRemoteValue(true));
    Remote("bl_enable_int_backfill_for_rv_tracking", BLRemoteValue(false));
    sdk.ScriptLoad("rv", FakeMediationSdk::Load::Fill(0.01));
    sdk.ScriptLoad("int", FakeMediationSdk::Load::Fill(0.02));
    Start();
    // The leading true makes the display fail. The earlier scripts that show normally have false
    // there.
    sdk.ScriptShow("int", {true, true, 0.5f});
    std::vector<bool> answers;
    int rewarded = 0;
    manager->Callbacks().OnRewardedAdRewardReceived.Subscribe([&](const BLAdInfo&) { ++rewarded; });
    BLMediation::ShowRewarded([&](bool r) { answers.push_back(r); }, "shop");
    Run(1);
    // The game still gets its one answer, false, when the replacement ad cannot be displayed.
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_EQ(analytics.Count("AdBackfilledImpressionEvent"), 0) << "tracking off";

    // From here the interstitial displays normally. A reward left over from the failed backfill
    // would be paid when this ad closes.
    sdk.ScriptShow("int", {false, true, 0.5f});
    ASSERT_TRUE(RunUntil([] { return BLMediation::IsInterstitialReady(); }));
    std::vector<bool> ordinary;
    BLMediation::ShowInterstitial("level_end", [&](bool r) { ordinary.push_back(r); });
    Run(2);
    EXPECT_EQ(ordinary, (std::vector<bool>{true}));
    EXPECT_EQ(rewarded, 0) << "no reward reached the ordinary interstitial";
    EXPECT_EQ(RewardEvents(BLAnalytics::AdType::Interstitial), 0);
    // The first request's callback must not be called again by the later ad.
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(MediationManagerTest, EveryInterstitialAndRewardedRequestThatCannotShowIsAnsweredFalseOnce) {
    struct Case {
        const char* name;
        bool rewarded;
    };
    // Four situations times two formats gives eight runs, each with a fresh fixture.
    for (const char* what : {"no unit ready", "no slot", "slot throws", "already showing"}) {
        for (bool rewarded : {false, true}) {
            SCOPED_TRACE(std::string(what) + (rewarded ? " (rewarded)" : " (interstitial)"));
            TearDown();
            SetUp();
            std::string w = what;
            if (w == "no slot") {
                // The manager alone: no SDK module filled its slots.
                vb::GameObject* root = vb::GameObject::Create("Brightloop");
                // This branch does not set the fixture's manager member, so the steps below that
                // use it belong to the other situations.
                root->AddComponent<BLCore>();
                Under(root, "Mediation")->AddComponent<BLMediationManager>();
                vb::Engine::Step();
            } else {
                Build();
                Units({"INT:0:ANDROID:int", "RV:0:ANDROID:rv"});
                if (w == "no unit ready") {
                    sdk.ScriptLoad("int", FakeMediationSdk::Load::Silent());
                    sdk.ScriptLoad("rv", FakeMediationSdk::Load::Silent());
                }
                Start();
            }
            vb::LogCapture log;
            // Replaces the show function after start-up, once the SDK module has put its own in
            // the slot. The exception must end in a logged error and a false answer, not reach the
            // caller.
            if (w == "slot throws") {
                auto thrower = [](BLMediationCallbacks::AdCallback, const std::string&) { throw std::runtime_error("boom"); };
                (rewarded ? manager->Callbacks().ShowRewarded : manager->Callbacks().ShowInterstitial).Set(thrower);
            }
            if (w == "already showing") {
                // The first ad stays open for five seconds and the request under test comes 0.2 s
                // into it, while the format is still busy.
                sdk.ScriptShow(rewarded ? "rv" : "int", {false, true, 5.0f});
                if (rewarded) BLMediation::ShowRewarded([](bool) {}); else BLMediation::ShowInterstitial();
                Run(0.2f);
                ASSERT_TRUE(BLMediationManager::Instance()->IsAdShowing(rewarded ? BLAdType::Rewarded : BLAdType::Interstitial));
            }
            std::vector<bool> answers;
            auto note = [&](bool r) { answers.push_back(r); };
            if (rewarded) BLMediation::ShowRewarded(note, "p"); else BLMediation::ShowInterstitial("p", note);
            // Six seconds outlasts the five-second ad. If its close also answered the refused
            // request, a second entry would appear in answers.
            Run(6);
            EXPECT_EQ(answers, (std::vector<bool>{false}));
            if (w == "slot throws") {
                EXPECT_TRUE(log.Contains(std::string("An exception was raised while Showing ") +
                                             (rewarded ? "Rewarded" : "Interstitial") + " Ad :boom",
                                         vb::LogLevel::Error));
            }
        }
    }
}

TEST_F(MediationManagerTest, AppOpenFrequencyZeroNeverPassesAndThreePassesEveryThirdRequestAfterTheFirstDisplay) {
    Build();
    Units({"APPOPEN:0:ANDROID:ao"});
    // The unit gets no fill, so no real display can disturb the count. The display is fed in by
    // hand further down.
    sdk.ScriptLoad("ao", FakeMediationSdk::Load::Silent());
    Start();
    auto* unit = static_cast<BLMediationAdAppOpenAbstract*>(max->DefaultAppOpen());
    ASSERT_NE(unit, nullptr);
    Remote("AppOpenFrequency", BLRemoteValue(int32_t{0}));
    // Called by hand because the values changed after start-up. The unit works from what it last
    // read, so a new remote value has no effect on the condition until then.
    unit->ReadRemoteValues();
    EXPECT_FALSE(unit->FrequencyCondition());
    EXPECT_FALSE(manager->MatchAppOpenCondition()) << "frequency 0: never, whatever the rest";
    // A fetch brings 3: stored, and the count starts again.
    Remote("AppOpenFrequency", BLRemoteValue(int32_t{3}));
    unit->ReadRemoteValues();
    EXPECT_EQ(vb::StoredSettings::GetInt("AppOpenFrequency"), 3);
    EXPECT_TRUE(unit->FrequencyCondition()) << "before the first display";
    // Imitates a display by handing the unit the ad info it would have had. From then on the
    // frequency counts requests instead of letting them through.
    BLAdInfo shown;
    shown.AdUnitIdentifier = "ao";
    unit->ShowingAdInfo = shown;
    unit->RelayDisplayed(shown);
    ASSERT_FALSE(unit->neverDisplayed());
    std::vector<bool> answers;
    // Each call counts as a request. The first two fail, the third passes and the count begins
    // again, so the sixth is the next to pass.
    for (int i = 0; i < 6; ++i) answers.push_back(unit->FrequencyCondition());
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true, false, false, true}));
}

TEST_F(MediationManagerTest, WithoutConditionsNoAppOpenIsDue) {
    Build();
    Start();
    // No app-open unit was configured, so there is no default one to ask, and the manager has to
    // answer false without it.
    EXPECT_EQ(max->DefaultAppOpen(), nullptr);
    EXPECT_FALSE(manager->MatchAppOpenCondition());
}

TEST_F(MediationManagerTest, TheAppOpenCoolDownCountsFromTheLastInterstitial) {
    Build();
    Units({"APPOPEN:0:ANDROID:ao", "INT:0:ANDROID:int"});
    // With these values the other conditions pass, as the first check below shows, so the
    // cool-down alone decides the later answers.
    Remote("AppOpenFrequency", BLRemoteValue(int32_t{1}));
    Remote("AppOpenCoolDown", BLRemoteValue(int32_t{10}));
    Remote("AppOpenFirstSession", BLRemoteValue(int32_t{0}));
    sdk.ScriptLoad("ao", FakeMediationSdk::Load::Silent());
    Start();
    // A hot start: the game went to the background and came back.
    vb::Engine::SendApplicationPause(true);
    vb::Engine::SendApplicationPause(false);
    EXPECT_TRUE(manager->MatchAppOpenCondition()) << "no interstitial yet";
    sdk.ScriptShow("int", {false, true, 0.1f});
    BLMediation::ShowInterstitial();
    // The ad closes after 0.1 s. With the five seconds below, about 5.2 s have gone by, still
    // inside the cool-down of 10; six more make 11.2 and end it.
    Run(0.2f);
    Run(5);
    EXPECT_FALSE(manager->MatchAppOpenCondition()) << "5 s after an interstitial, cool-down 10 s";
    Run(6);
    EXPECT_TRUE(manager->MatchAppOpenCondition()) << "11 s after";
}

TEST_F(MediationManagerTest, ImpressionsAreCountedPerFormatAndAFormatWithoutACounterOnlyWarns) {
    vb::LogCapture log;
    BLMediationImpressionCounter::IncrementCount(BLAdType::Rewarded);
    BLMediationImpressionCounter::IncrementCount(BLAdType::Rewarded);
    BLMediationImpressionCounter::IncrementCount(BLAdType::CROSSPROMO);
    // Read straight from storage, which shows that the count is kept there and not just in memory.
    EXPECT_EQ(vb::StoredSettings::GetInt("count_RV"), 2);
    EXPECT_EQ(BLMediationImpressionCounter::GetTotalCount(BLAdType::CROSSPROMO), 0);
    EXPECT_TRUE(log.Contains("Can't increment count for ad type: CROSSPROMO", vb::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("[Measurement][ImprCounter]Incremented count for ad type: Rewarded: 2"));
    // The format without a counter must leave no key behind; the warning is its sole trace.
    for (const std::string& k : vb::StoredSettings::Keys()) EXPECT_EQ(k.find("CROSSPROMO"), std::string::npos);
}

TEST_F(MediationManagerTest, TheLifetimeValueStaysANumberWhateverTheRevenueOrTheStoredText) {
    struct Case {
        const char* name;
        const char* stored;  // nullptr: none
        std::vector<double> revenues;
        const char* total;
        bool warned;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // A bad revenue is skipped and the total kept: 0.001 followed by -5 stays 0.001. Adding a NaN
    // would turn the total and every later sum into NaN, so it has to be dropped before the
    // addition. Stored text that cannot be read counts as 0, so 0.25 gives 0.25.
    const Case cases[] = {
        {"sums", nullptr, {0.001, 0.002}, "0.003", false},
        {"negative", nullptr, {0.001, -5.0}, "0.001", true},
        {"not a number", nullptr, {nan, 0.002}, "0.002", true},
        {"infinite", "0.5", {inf}, "0.5", true},
        {"stored text unreadable", "a lot", {0.25}, "0.25", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The total lives in stored settings, so without this a case would add to the one before
        // it.
        vb::StoredSettings::DeleteAll();
        if (c.stored) vb::StoredSettings::SetString("bl_ltv_ad_impression", c.stored);
        vb::LogCapture log;
        for (double r : c.revenues) {
            BLAdInfo info;
            info.AdUnitIdentifier = "u";
            info.Revenue = r;
            BLMediationLtvTracker::SaveImpressionRevenue(info);
        }
        EXPECT_EQ(BLMediationLtvTracker::GetImpressionLtv(), c.total);
        // A warning must appear exactly in the cases that expect one, so the ordinary sum has to
        // stay quiet.
        EXPECT_EQ(log.CountLevel(vb::LogLevel::Warning) > 0, c.warned);
        if (c.stored && std::string(c.stored) == "a lot") {
            // The warning quotes the unreadable text, which would otherwise be lost once the new
            // total is stored.
            EXPECT_TRUE(log.Contains("\"a lot\""));
        }
    }
}

TEST_F(MediationManagerTest, AnImpressionWithoutRevenueIsLoggedAndCountedAsNothing) {
    Build();
    Units({"INT:0:ANDROID:int"});
    FakeMediationSdk::Load load = FakeMediationSdk::Load::Fill(0.0);
    // Removes the revenue altogether, which is different from a reported 0 and is what brings the
    // warning.
    load.revenue.reset();
    sdk.ScriptLoad("int", load);
    Start();
    vb::LogCapture log;
    BLMediation::ShowInterstitial();
    Run(1);
    EXPECT_EQ(BLMediationLtvTracker::GetImpressionLtv(), "0");
    // The impression still counts as one although it adds nothing to the lifetime value.
    EXPECT_EQ(vb::StoredSettings::GetInt("count_INT"), 1);
    EXPECT_TRUE(log.Contains("int reported no revenue; counted as 0", vb::LogLevel::Warning));
}

}  // namespace
}  // namespace Brightloop::test
