/*
 * Drives the advert router and the hub's pacing gate against a scripted mediation SDK, and checks
 * what finally reaches that SDK. An interstitial request passes the connection check, then the
 * gate (level threshold, cooldown since the stored stamp, every so many levels), and then goes to
 * the mediation or, when it is on, to the ad/offer layer. Rewarded requests answer through a
 * callback and can renew the same stamp. The pacing settings, the stamp, the fixture's clock and
 * the level reader are the shared state that the tests set before they ask for an advert.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "hosted/AdOfferSdk.h"
#include "liveops/AdsController.h"
#include "liveops/MP_MurrowObject.h"
#include "liveops/MeticaManager.h"
#include "liveops/MonetizationService.h"
#include "liveops/Murrow_RC_Vars.h"
#include "tests/kit/monetisation/MediationFixture.h"

namespace Pellow::test {
namespace {

using Brightloop::BLMediation;
using Brightloop::BLRemoteValue;
using vb::hosted::FakeMediationSdk;

// The hub's pacing and the router over the kit's mediation on a scripted SDK (interstitial unit "int",
// rewarded unit "rv", both filling), with a settable player level.
class AdsControllerTest : public Brightloop::test::MediationFixture {
protected:
    void SetUp() override {
        MediationFixture::SetUp();
        Build();
        // The kit's custom defaults, as its settings asset registers them.
        Brightloop::BLRemoteConfig::AddDefaultValue("HighValueAds", BLRemoteValue(false));
        Brightloop::BLRemoteConfig::AddDefaultValue("level_data", BLRemoteValue(std::string("1")));
        Brightloop::BLRemoteConfig::AddDefaultValue("force_internet", BLRemoteValue(false));
        Units({"INT:0:ANDROID:int", "RV:0:ANDROID:rv"});
        vb::GameObject* hubObject = vb::GameObject::Create("MP_MurrowObject");
        hub = hubObject->AddComponent<MP_MurrowObject>();
        ads = hubObject->AddComponent<AdsController>();
        // The router refuses when the device is offline, so the fixture starts it as connected;
        // the offline test changes this.
        ads->internetReachability = AdsController::InternetReachability::ReachableViaLocalAreaNetwork;
        Start();
        // Both formats must be loaded before a test begins. Otherwise a missing show could mean
        // that no advert was ready rather than that the gate refused.
        ASSERT_TRUE(RunUntil([] { return BLMediation::IsInterstitialReady() && BLMediation::IsRewardedReady(); }));
        auto& r = *hub->rc_config();
        // With these values the gate is open: no level threshold, no cooldown and no level
        // interval. Each test then closes just the part it is about.
        r.show_IS_at_level_X = "0";
        r.IS_cooldown = "0";
        r.show_IS_every_Y = "0";
        r.IS_reward_enabled = false;
    }
    // Takes texts rather than numbers because the settings are stored as text, which lets tests
    // pass malformed values.
    void SetPacing(const std::string& atLevel, const std::string& cooldown, const std::string& every) {
        auto& r = *hub->rc_config();
        r.show_IS_at_level_X = atLevel;
        r.IS_cooldown = cooldown;
        r.show_IS_every_Y = every;
    }
    void TearDown() override {
        // The level reader is static, so an empty one is put back before the next test.
        MP_MurrowObject::SetLevelReaderForTests({});
        MediationFixture::TearDown();
    }
    // The player's level as the game controller reports it.
    void AtLevel(int level) {
        MP_MurrowObject::SetLevelReaderForTests([level] { return level; });
    }
    // Counts what arrived at the scripted SDK, not what the router was asked for, so a refused
    // request leaves it unchanged.
    int Shows() const { return sdk.CountCalls("ShowAd"); }
    // The last show's call, "ShowAd <format> <unit> <placement>".
    std::string LastShow() const {
        // Searches from the newest call backwards, since other SDK calls may follow a show. The
        // result is empty when nothing was shown.
        for (auto it = sdk.calls().rbegin(); it != sdk.calls().rend(); ++it)
            if (it->rfind("ShowAd", 0) == 0) return *it;
        return {};
    }

    MP_MurrowObject* hub = nullptr;
    AdsController* ads = nullptr;
};

// The threshold is inclusive (level 5 passes "5"), while the cooldown must be exceeded: 60 seconds
// after the stamp is still refused and 61 is allowed. An interval of "2" lets level 8 through and
// stops level 7, and "0" switches the interval off.
TEST_F(AdsControllerTest, TheGateFollowsLevelCooldownAndEveryY) {
    struct Case {
        const char* name;
        const char* atLevel;
        const char* cooldown;
        const char* every;
        int level;
        double stampAgo;  // seconds; negative: no stamp
        bool allowed;
    };
    const Case cases[] = {
        {"below the threshold", "5", "0", "0", 4, -1, false},
        {"at the threshold", "5", "0", "0", 5, -1, true},
        {"every 2, odd level", "0", "0", "2", 7, -1, false},
        {"every 2, even level", "0", "0", "2", 8, -1, true},
        {"cooldown 59 s ago", "0", "60", "0", 8, 59, false},
        {"cooldown exactly 60 s ago", "0", "60", "0", 8, 60, false},
        {"cooldown 61 s ago", "0", "60", "0", 8, 61, true},
        {"cooldown with an empty stamp", "0", "60", "0", 8, -1, false},
        {"a pacing text that is not a number", "3a", "0", "0", 8, -1, false},
        {"an empty pacing text", "", "0", "0", 8, -1, false},
        {"level 0 (the first levels)", "1", "0", "0", 0, -1, false},
        {"level 3 passes 3", "3", "0", "0", 3, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPacing(c.atLevel, c.cooldown, c.every);
        AtLevel(c.level);
        now = vb::DateTime(2024, 3, 7, 14, 5, 9, 0, vb::DateTimeKind::Local);
        hub->ClearStampForTests();
        // The stamp is written by turning the fixture's clock back, recording the date, and
        // restoring the clock. For 59 seconds the stamp reads 14:04:10 and the check runs at
        // 14:05:09. A negative value leaves the stamp empty.
        if (c.stampAgo >= 0) {
            vb::DateTime real = now;
            now = real.AddSeconds(-c.stampAgo);
            hub->SetCurrentDate();
            now = real;
        }
        vb::LogCapture log;
        EXPECT_EQ(hub->MP_Can_Show_Inter(), c.allowed);
        // A refusal by ordinary pacing logs no error; only an unreadable text or a missing stamp
        // does, and exactly once. Cases with cooldown "0" have no stamp either and expect no
        // error, so the stamp matters only while a cooldown is set.
        bool badText = std::string(c.atLevel) == "3a" || std::string(c.atLevel).empty();
        bool noStamp = std::string(c.cooldown) == "60" && c.stampAgo < 0;
        EXPECT_EQ(log.CountLevel(vb::LogLevel::Error), (badText || noStamp) ? 1 : 0);
        if (noStamp) {
            EXPECT_TRUE(log.Contains("Invalid date format", vb::LogLevel::Error));
        }
    }
}

TEST_F(AdsControllerTest, AllowedInterstitialsGoToTheMediationWithTheirPlacement) {
    AtLevel(8);
    sdk.ScriptShow("int", {false, true, 0.2f});
    ads->ShowInterstitial();
    Run(1);
    ASSERT_EQ(Shows(), 1);
    EXPECT_EQ(LastShow(), "ShowAd INTER int default");

    // The displayed interstitial renewed the stamp: within the cooldown the next is refused.
    SetPacing("0", "60", "0");
    // A loaded advert has to be waiting here, so that the unchanged count below is due to the
    // cooldown alone.
    ASSERT_TRUE(RunUntil([] { return BLMediation::IsInterstitialReady(); }));
    ads->ShowInterstitial();
    Run(1);
    EXPECT_EQ(Shows(), 1);

    // "HighValueAds" picks the interstitial placement.
    SetPacing("0", "0", "0");
    // The cooldown is off again at this point; otherwise the stamp renewed by the first show would
    // refuse this one as well, and the placement could not be seen.
    Remote("HighValueAds", BLRemoteValue(true));
    EXPECT_EQ(AdsController::InterstitialPlacement(), "d6c20a61d5a11152");
    ASSERT_TRUE(RunUntil([] { return BLMediation::IsInterstitialReady(); }));
    ads->ShowInterstitial();
    Run(1);
    ASSERT_EQ(Shows(), 2);
    EXPECT_EQ(LastShow(), "ShowAd INTER int d6c20a61d5a11152");
}

TEST_F(AdsControllerTest, OfflineWithOfflineAdsNothingIsAskedAndARewardedAnswersFalseOnce) {
    ads->internetReachability = AdsController::InternetReachability::NotReachable;
    hub->rc_config()->offline_ads_enabled = true;
    AtLevel(8);
    vb::LogCapture log;
    ads->ShowInterstitial();
    // Answers are collected in a list rather than a flag, so a callback that ran twice or not at
    // all would fail the comparison.
    std::vector<bool> answers;
    ads->ShowRewarded([&](bool ok) { answers.push_back(ok); });
    Run(1);
    EXPECT_EQ(Shows(), 0);
    EXPECT_TRUE(log.Contains("failed to show interstitial"));
    EXPECT_TRUE(log.Contains("failed to show rewarded"));
    EXPECT_EQ(answers, std::vector<bool>{false});
    // The ad/offer layer must not be asked either: being offline stops the request before any
    // channel is chosen.
    EXPECT_EQ(MeticaManager::shows() + MeticaManager::loads(), 0);
}

TEST_F(AdsControllerTest, ACompletedRewardedRenewsTheStampOnlyWhenAsked) {
    struct Case {
        bool reset;
        bool rewarded;
        bool renewed;
    };
    // Renewal needs both the setting and a completed advert: the second case lacks the setting,
    // the third lacks the reward.
    for (Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(std::to_string(c.reset) + std::to_string(c.rewarded));
        // The previous case used up the loaded advert, so the next one has to be ready before it
        // is scripted and shown.
        ASSERT_TRUE(RunUntil([] { return BLMediation::IsRewardedReady(); }));
        hub->rc_config()->reset_cooldown_rwrd = c.reset;
        // Starting from an empty stamp means that a non-empty one afterwards can only come from
        // this case's advert.
        hub->ClearStampForTests();
        sdk.ScriptShow("rv", {false, c.rewarded, 0.2f});
        std::vector<bool> answers;
        ads->ShowRewarded([&](bool ok) { answers.push_back(ok); });
        Run(1.5f);
        EXPECT_EQ(answers, std::vector<bool>{c.rewarded});
        EXPECT_EQ(!hub->inter_lastseen_date().empty(), c.renewed);
        EXPECT_EQ(LastShow(), "ShowAd REWARDED rv default") << "rewarded stays on the default placement";
    }
}

TEST_F(AdsControllerTest, TheAdOfferSettingsSetTheFourValuesAndOnlyAGoodRunSavesThem) {
    AdSettings s;
    s.IS_cooldown = 45;
    s.show_IS_at_level_X = 4;
    s.show_IS_every_Y = 3;
    s.reset_cooldown_rwrd = true;
    // The numbers arrive as integers and are kept as text, so 45 becomes "45". The hand-over
    // changes only the settings in memory; storing them is a separate step.
    MeticaManager::OnAdSettingsUpdated.Invoke(s);
    auto& r = *hub->rc_config();
    EXPECT_EQ(r.IS_cooldown, "45");
    EXPECT_EQ(r.show_IS_at_level_X, "4");
    EXPECT_EQ(r.show_IS_every_Y, "3");
    EXPECT_TRUE(r.reset_cooldown_rwrd);
    EXPECT_FALSE(vb::StoredSettings::HasKey(Murrow_RC_Vars::StoredKey)) << "not saved by the hand-over";
    r.SaveToStoredSettings();  // what the end of a good run does
    // A second object reads the values back, which shows that they went through storage and not
    // just through the hub's copy.
    Murrow_RC_Vars reread;
    reread.LoadFromStoredSettings();
    EXPECT_EQ(reread.IS_cooldown, "45");
    EXPECT_EQ(reread.show_IS_every_Y, "3");
}

// Each bad pacing text or stamp is one error for the check that meets it, and no interstitial.
TEST_F(AdsControllerTest, BadPacingTextsAndStampsRefuseWithOneErrorAndShowNothing) {
    AtLevel(8);
    struct Case {
        const char* name;
        const char* atLevel;
        const char* cooldown;
        const char* every;
    };
    // A number has to be a plain whole number that fits 32 bits. "2.5" is not cut down to 2, which
    // would have let level 8 through, and "1e3" is not read as 1000.
    const Case cases[] = {
        {"from level \"3a\"", "3a", "0", "0"},
        {"cooldown \" \"", "0", " ", "0"},
        {"cooldown \"1e3\"", "0", "1e3", "0"},
        {"every \"2.5\"", "0", "0", "2.5"},
        {"every beyond 32 bits", "0", "0", "99999999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPacing(c.atLevel, c.cooldown, c.every);
        // With an advert ready, an unchanged show count can be put down to the bad text.
        ASSERT_TRUE(RunUntil([] { return BLMediation::IsInterstitialReady(); }));
        const int before = Shows();
        vb::LogCapture log;
        ads->ShowInterstitial();
        Run(0.5f);
        EXPECT_EQ(Shows(), before);
        EXPECT_EQ(log.CountLevel(vb::LogLevel::Error), 1);
        // The same log goes on counting, so a total of 2 shows that the error is written again for
        // each check, not just the first time.
        ads->ShowInterstitial();
        EXPECT_EQ(log.CountLevel(vb::LogLevel::Error), 2) << "one error per check";
    }
    SetPacing("0", "30", "0");
    now = vb::DateTime(2024, 3, 7, 14, 5, 9, 0, vb::DateTimeKind::Local);
    // The expected form is year-month-day-hour-minute-second, joined by hyphens and with leading
    // zeros. The stamps break it in different ways: empty, other separators, 30 February, a
    // one-digit second, hour 24, and a stray character in front.
    for (const char* stamp : {"", "2024-03-07 14:05:09", "2024-02-30-10-00-00", "2024-03-07-14-05-9",
                              "2024-03-07-24-00-00", "x2024-03-07-14-05-09"}) {
        SCOPED_TRACE(std::string("stamp \"") + stamp + "\"");
        vb::LogCapture log;
        EXPECT_FALSE(hub->Cooldown_ready(stamp, 30));
        EXPECT_EQ(log.CountLevel(vb::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("Invalid date format", vb::LogLevel::Error));
    }
    // A well-formed stamp long past passes.
    EXPECT_TRUE(hub->Cooldown_ready("2001-01-01-00-00-00", 30));
}

// With the ad/offer layer's adverts on, its interstitial is asked for and, with none ready there, a
// load: the mediation is not asked even with one ready.
TEST_F(AdsControllerTest, WithTheAdOfferLayerOnItsChannelAloneIsAskedForInterstitials) {
    vb::hosted::FakeAdOfferSdk service;
    service.enabled = true;
    // Loads that do not fill keep the layer without a ready interstitial, so the first request can
    // end only in another load.
    service.loadsFill = false;
    vb::GameObject::Create("MeticaManager")->AddComponent<MeticaManager>();
    vb::Engine::Step();
    // The layer is checked as enabled only after remote configuration has reported and two frames
    // have run.
    Brightloop::BLRemoteConfig::Callbacks().OnInitialized.Invoke(true);
    vb::Engine::StepFrames(2);
    ASSERT_TRUE(MeticaManager::IsMeticaAdsEnabled());
    // The mediation must have an advert ready here, or the zero shows below would not prove that
    // it was passed over.
    ASSERT_TRUE(BLMediation::IsInterstitialReady());
    AtLevel(8);
    service.ClearCalls();
    ads->ShowInterstitial();
    Run(1);
    EXPECT_EQ(Shows(), 0) << "the mediation's ready interstitial is not shown";
    // At least one load is required, without fixing the number, as the layer may ask again while
    // frames run.
    EXPECT_GE(service.CountCalls("LoadInterstitial"), 1);
    EXPECT_EQ(service.CountCalls("ShowInterstitial"), 0);

    // Marked ready by hand, because loads do not fill in this test. The same request now leads to
    // a show by the layer instead of a load.
    service.interstitialReady = true;
    service.ClearCalls();
    ads->ShowInterstitial();
    Run(0.2f);
    EXPECT_EQ(service.CountCalls("ShowInterstitial"), 1);
    EXPECT_EQ(Shows(), 0);
}

// The shop's rewarded adverts (through the monetization service) reach the mediation by the router, on
// the default placement even where "HighValueAds" is on.
TEST_F(AdsControllerTest, TheShopsRewardedGoesThroughTheRouterOnTheDefaultPlacement) {
    auto* monetization = vb::GameObject::Create("Monetization")->AddComponent<MonetizationService>();
    vb::Engine::Step();
    // The flag is switched on to prove that it has no effect here, although it changes the
    // placement of interstitials.
    Remote("HighValueAds", BLRemoteValue(true));
    sdk.ScriptShow("rv", {false, true, 0.2f});
    std::vector<bool> answers;
    monetization->ShowRewarded([&](bool ok) { answers.push_back(ok); });
    Run(1.0f);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(LastShow(), "ShowAd REWARDED rv default");
}

}  // namespace
}  // namespace Pellow::test
