/*
 * Checks how the attribution modules turn mediation impressions, consent, remote values and stored
 * counters into SDK calls. The usual path is settings, Build, overrides, Consent, then impressions
 * or scripted SDK replies, with assertions on what the fake recorded. Several tests that loop over
 * cases renew the engine state with TearDown and SetUp and record into a fake local to the case,
 * while the retention test keeps storage and fake across simulated launches. SDK answers arrive on
 * later frames, so frames are stepped before they are read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "kit/core/tools/KitEndpoints.h"
#include "tests/kit/attribution/AttributionFixture.h"
#include "tests/kit/rest/LoopbackBackend.h"

namespace Brightloop::test {
namespace {

using vb::hosted::AttributionIdKind;

class AttributionTest : public AttributionFixture {};

TEST_F(AttributionTest, ABuilderSetsOnlyWhatItWasGivenAndBuildsTheSameRecord) {
    BLAttributionInfo::Builder builder;
    BLAttributionInfo& info = builder.SetNetwork("net").SetCampaign("camp").Build();
    EXPECT_EQ(info.network, "net");
    EXPECT_EQ(info.campaign, "camp");
    EXPECT_TRUE(info.adgroup.empty() && info.creative.empty() && info.trackerName.empty() && info.trackerToken.empty());
    builder.SetCreative("cr");
    // Compares addresses: Build returns the same record each time and not a copy, so whoever holds
    // an earlier result sees later setter calls.
    EXPECT_EQ(&builder.Build(), &info);
    EXPECT_EQ(info.creative, "cr") << "later setters change the built record";
}

TEST_F(AttributionTest, RevenueGoesOutPerImpressionAndAsARemotelyScaledSumEveryNImpressions) {
    struct Case {
        const char* name;
        BLRemoteValue frequency, multiplier, incrementer;
        std::vector<double> impressions;
        size_t aggregates;
        double amount;  // of the last aggregate
        // True when the aggregate repeats the impression's own network, unit and placement, as
        // with a window of 1; with a window of 3 those fields read "aggregated".
        bool ownFields;
    };
    // An expected amount is the window's sum times the multiplier, plus the incrementer divided by
    // 100000: (0.001 + 0.002 + 0.003) * 1.5 + 200 / 100000 = 0.011. Fractions count in full: 0.01
    // * 1.9 = 0.019, and 0.01 + 0.5 / 100000 = 0.010005. With a frequency of 1 each impression
    // closes its own window, so the last amount is 0.02 and not 0.024. A frequency of 0, or one
    // that is not a number, gives no aggregates.
    const std::vector<Case> cases = {
        {"defaults", BLRemoteValue(int32_t{1}), BLRemoteValue(int32_t{1}), BLRemoteValue(int32_t{0}), {0.004, 0.02}, 2,
         0.02, true},
        {"every third, scaled", BLRemoteValue(int32_t{3}), BLRemoteValue(1.5), BLRemoteValue(int32_t{200}),
         {0.001, 0.002, 0.003}, 1, 0.011, false},
        {"1.9 is cut to 1", BLRemoteValue(int32_t{1}), BLRemoteValue(1.9), BLRemoteValue(int32_t{0}), {0.01}, 1, 0.019,
         true},
        {"an incrementer of 0.5 is cut to 0", BLRemoteValue(int32_t{1}), BLRemoteValue(int32_t{1}), BLRemoteValue(0.5),
         {0.01}, 1, 0.010005, true},
        {"frequency 0", BLRemoteValue(int32_t{0}), BLRemoteValue(int32_t{1}), BLRemoteValue(int32_t{0}), {0.01, 0.01}, 0,
         0.0, true},
        {"frequency that does not read", BLRemoteValue(std::string("often")), BLRemoteValue(int32_t{1}),
         BLRemoteValue(int32_t{0}), {0.01, 0.01}, 0, 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp and will run TearDown after the test. Each case
        // therefore tears down first and sets up again, which leaves one SetUp for the final
        // TearDown.
        TearDown();
        SetUp();
        // Declared after SetUp and before Build, so the modules talk to this fake and its lists
        // hold this case only.
        vb::hosted::FakeAttributionSdk fake;
        Build();
        Remote(BLAdjust::RC_REV_EVENT_FREQ, c.frequency);
        Remote(BLAdjust::RC_REV_AMOUNT_MULT, c.multiplier);
        Remote(BLAdjust::RC_REV_AMOUNT_INCR, c.incrementer);
        Consent();
        adjust->UpdateRemoteConfValues(true);
        for (double r : c.impressions) Impression(BLAdType::Interstitial, r);
        std::vector<vb::hosted::AttributionAdRevenue> simple, aggregated;
        for (const auto& r : fake.revenues()) (r.source == "applovin_max_sdk_aggregated" ? aggregated : simple).push_back(r);
        ASSERT_EQ(simple.size(), c.impressions.size());
        for (size_t i = 0; i < simple.size(); ++i) {
            EXPECT_EQ(simple[i].source, "applovin_max_sdk");
            // An exact comparison, because the single record carries the amount untouched by
            // multiplier and incrementer. The aggregate is a computed sum and gets a tolerance.
            EXPECT_EQ(simple[i].amount, c.impressions[i]);
            EXPECT_EQ(simple[i].currency, "USD");
            EXPECT_EQ(simple[i].network, "HouseNet");
            EXPECT_EQ(simple[i].adUnit, "int-unit");
            EXPECT_EQ(simple[i].placement, "level_end");
        }
        ASSERT_EQ(aggregated.size(), c.aggregates);
        // Without an aggregate there is no last element to read, so `amount` and `ownFields` are
        // not looked at.
        if (!c.aggregates) continue;
        const auto& last = aggregated.back();
        EXPECT_NEAR(last.amount, c.amount, 1e-12);
        EXPECT_EQ(last.currency, "USD");
        EXPECT_EQ(last.network, c.ownFields ? "HouseNet" : "aggregated");
        EXPECT_EQ(last.adUnit, c.ownFields ? "int-unit" : "aggregated");
        EXPECT_EQ(last.placement, c.ownFields ? "level_end" : "aggregated");
    }
}

TEST_F(AttributionTest, TheAggregationWindowRestartsAfterEachAggregate) {
    Build();
    Remote(BLAdjust::RC_REV_EVENT_FREQ, BLRemoteValue(int32_t{2}));
    Consent();
    adjust->UpdateRemoteConfValues(true);
    // With a window of 2 the sums are 0.01 + 0.02 = 0.03 and 0.04 + 0.08 = 0.12. A total carried
    // over would make the second 0.15.
    for (double r : {0.01, 0.02, 0.04, 0.08}) Impression(BLAdType::Banner, r);
    auto aggregated = Revenues(true);
    ASSERT_EQ(aggregated.size(), 2u);
    EXPECT_NEAR(aggregated[0].amount, 0.03, 1e-12);
    EXPECT_NEAR(aggregated[1].amount, 0.12, 1e-12);
}

TEST_F(AttributionTest, NegativeOrNonFiniteRevenueIsLoggedAndCountedAsZero) {
    Build();
    Consent();
    adjust->UpdateRemoteConfValues(true);
    vb::LogCapture log;
    for (double bad : {-0.5, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        Impression(BLAdType::Interstitial, bad);
    ASSERT_EQ(Revenues(false).size(), 3u);
    // Goes over the aggregates as well as the single records: one NaN or infinity let into the
    // running sum would spoil that total.
    for (const auto& r : sdk.revenues()) EXPECT_EQ(r.amount, 0.0);
    EXPECT_EQ(log.Count("[BL Adjust] Impression revenue"), 3);
    EXPECT_EQ(log.Count("[BL Adjust] Impression revenue -0.5 is not a revenue: counted as 0"), 1);
}

TEST_F(AttributionTest, CountsSendTheirTokenEveryTimeAndATriggerAtItsCountOnly) {
    auto* s = AddSettings<BLAdjustSettings>("BLAdjustSettings", "bl_adjust", "Adjust", "1.0.0");
    s->AppToken = "app";
    s->AdjustEventRewardedID = "rv";
    s->AdjustEventInterID = "int";
    s->RvEventTriggers = {{5, "rv5"}, {5, "rv5-second"}};
    s->InterstitialEventTriggers = {{2, "int2"}};
    Build();
    Consent();
    // The fallback of -1 tells a counter written as 0 from one that was never stored.
    EXPECT_EQ(vb::StoredSettings::GetInt("nbRV", -1), 0);
    for (int i = 0; i < 4; ++i) Impression(BLAdType::Rewarded, 0.001);
    EXPECT_EQ(Tokens(), std::vector<std::string>(4, "rv"));
    Impression(BLAdType::Rewarded, 0.001);
    EXPECT_EQ(Tokens().back(), "rv5") << "the first matching trigger only";
    EXPECT_EQ(sdk.CountEvents("rv5-second"), 0);
    Impression(BLAdType::Rewarded, 0.001);
    EXPECT_EQ(Tokens().back(), "rv");
    EXPECT_EQ(adjust->nbRV, 6);
    EXPECT_EQ(vb::StoredSettings::GetInt("nbRV"), 6);
    Impression(BLAdType::Interstitial, 0.001);
    Impression(BLAdType::Interstitial, 0.001);
    Impression(BLAdType::Banner, 0.001);
    // Two impressions give two plain tokens plus int2 at the second, so a trigger adds to the
    // plain token and does not replace it. The banner does not count as an interstitial.
    EXPECT_EQ(sdk.CountEvents("int"), 2);
    EXPECT_EQ(sdk.CountEvents("int2"), 1);
    EXPECT_EQ(vb::StoredSettings::GetInt("nbInterstitial"), 2);
}

TEST_F(AttributionTest, ARetentionEventFiresOnceAndOnlyInALaunchOnItsDay) {
    // The expected values are running totals, not counts per launch: `sdk` lives through the whole
    // loop, so a second launch on day 1 still shows 1 if nothing was sent again.
    struct Launch {
        int day;
        int day1, day3;
    };
    const vb::DateTime first = now;
    // Launches on days 0, 1, 1 again, 2 and 3 of one installation.
    for (const Launch& l : {Launch{0, 0, 0}, Launch{1, 1, 0}, Launch{1, 1, 0}, Launch{2, 1, 0}, Launch{3, 1, 1}}) {
        SCOPED_TRACE(l.day);
        now = first.AddDays(l.day);
        auto* s = AddSettings<BLAdjustSettings>("BLAdjustSettings", "bl_adjust", "Adjust", "1.0.0");
        s->AppToken = "app";
        s->RetentionEventTriggers = {{1, "day1"}, {3, "day3"}};
        Build();
        Consent();
        EXPECT_EQ(adjust->daysSinceFirstConnection, l.day);
        EXPECT_EQ(sdk.CountEvents("day1"), l.day1);
        EXPECT_EQ(sdk.CountEvents("day3"), l.day3);
        // Ends the launch without TearDown and SetUp, because stored settings and `sdk` have to
        // carry over. The main and remote settings are then added again for the next pass; the
        // BLAdjust ones are added at the top of the loop.
        vb::Engine::Reset();
        BLUserConsent::Reset();
        BLFirebaseDependencyChecker::ResetForTests();
        AddSettings<BLMainSettings>("BLMainSettings", "bl_core", "SDK", "2.1.0");
        AddSettings<BLRemoteConfigSettings>("BLRemoteConfigSettings", "bl_remote_config", "RemoteConfig", "2.0.3");
    }
    // The day 1 event leaves a stored key that outlives the launch it was sent in.
    EXPECT_TRUE(vb::StoredSettings::HasKey("AdjustTokenRet1"));
}

TEST_F(AttributionTest, TheStartPassesTokenEnvironmentGlobalsAndConsent) {
    struct Case {
        const char* name;
        std::vector<std::string> tests;
        bool sandbox, analytics;
        // The expected user_cohort: the test ids joined by commas, or "none" when there are no
        // tests.
        std::string cohort;
    };
    for (const Case& c : {Case{"no test", {}, false, true, "none"}, Case{"two tests", {"a", "b"}, true, false, "a,b"}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        vb::hosted::FakeAttributionSdk fake;
        for (const std::string& id : c.tests) BLRemoteConfig::CurrentABTests().push_back(BLABTest{id});
        BLUserConsent::GdprStatus().AnalyticsAccepted = c.analytics;
        Build();
        Remote(BLAdjust::RC_ADJUST_SANDBOX, BLRemoteValue(int32_t{c.sandbox ? 1 : 0}));
        Consent();
        ASSERT_TRUE(fake.started());
        EXPECT_TRUE(adjust->IsInitialized());
        EXPECT_EQ(fake.config().appToken, "placeholder-app-token");
        EXPECT_EQ(fake.config().environment, c.sandbox ? vb::hosted::AttributionEnvironment::Sandbox
                                                       : vb::hosted::AttributionEnvironment::Production);
        EXPECT_TRUE(fake.config().preinstallTracking);
        EXPECT_TRUE(fake.config().sendInBackground);
        std::vector<std::pair<std::string, std::string>> globals{{"user_cohort", c.cohort}, {"BrightloopSDK", "2.1.0"}};
        EXPECT_EQ(fake.globalParameters(), globals);
        // Accepted analytics makes no call at all; a refusal makes one, with false.
        EXPECT_EQ(fake.measurementConsents(), c.analytics ? std::vector<bool>{} : std::vector<bool>{false});
        // The list is static and outlasts the case, so it is emptied before the next one.
        BLRemoteConfig::CurrentABTests().clear();
    }
}

TEST_F(AttributionTest, PartnerSharingCarriesTheMarketsRulesOptions) {
    LoopbackBackend geo;
    // The handler captures this by reference and reads it on each request, so one server can serve
    // all the cases as long as the country is set before Build.
    std::string country;
    geo.server.Get("/json/", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"countryCode\":\"" + country + "\",\"region\":\"\"}", "application/json");
    });
    struct Case {
        const char* country;
        bool full;
        const char* eea;
    };
    for (const Case& c : {Case{"DE", true, "1"}, Case{"DE", false, "1"}, Case{"US", true, "0"}, Case{"US", false, "0"}}) {
        SCOPED_TRACE(std::string(c.country) + (c.full ? " accepted" : " refused"));
        TearDown();
        SetUp();
        vb::hosted::FakeAttributionSdk fake;
        KitEndpoints::SetGeolocationUrl(geo.Origin());
        country = c.country;
        BLUserConsent::GdprStatus().TargetedAdvertisingAccepted = c.full;
        BLUserConsent::GdprStatus().IsAboveAgeLimit = c.full;
        Build();
        // Twenty rounds, where the default is five, leave time for the country to come back from
        // the local server before sharing is checked.
        Consent(20);
        ASSERT_EQ(fake.sharings().size(), 1u);
        const auto& sharing = fake.sharings()[0];
        EXPECT_EQ(sharing.enabled, c.full);
        const std::string full = c.full ? "1" : "0";
        // Each entry is partner, key, value, and the order counts. The eea value follows the
        // country alone, 1 for DE and 0 for US, while the other two follow consent, as `enabled`
        // does.
        std::vector<std::vector<std::string>> expected{
            {"google_dma", "eea", c.eea}, {"google_dma", "ad_personalization", full}, {"google_dma", "ad_user_data", full}};
        EXPECT_EQ(sharing.granularOptions, expected);
    }
}

TEST_F(AttributionTest, AnEmptyAppTokenStartsTheSdkButFailsTheModule) {
    auto* s = AddSettings<BLAdjustSettings>("BLAdjustSettings", "bl_adjust", "Adjust", "1.0.0");
    // A token made of spaces is trimmed and counts as missing. The SDK's started state and the
    // module's IsInitialized differ here, so one cannot stand in for the other.
    s->AppToken = "   ";
    vb::LogCapture log;
    Build();
    Consent();
    EXPECT_TRUE(sdk.started());
    EXPECT_EQ(sdk.config().appToken, "");
    EXPECT_FALSE(adjust->IsInitialized());
    EXPECT_EQ(log.Count("[BL Adjust] App Token is missing in BL Adjust Settings"), 1);
}

TEST_F(AttributionTest, AnAttributionBecomesADesignEventAndReachesBothCallbacksEachTime) {
    Build();
    Consent();
    std::vector<std::string> own, managers;
    adjust->Callbacks().OnAttributionChanged.Subscribe([&](const BLAttributionInfo& i) { own.push_back(i.network); });
    BLMMP::Callbacks().OnAttributionChanged.Subscribe([&](const BLAttributionInfo& i) {
        managers.push_back(i.network + "/" + i.campaign + "/" + i.adgroup + "/" + i.creative + "/" + i.trackerName + "/" +
                           i.trackerToken);
    });
    std::vector<std::string> links;
    BLMMP::Callbacks().OnDeferredDeepLink.Subscribe([&](const std::string& l) { links.push_back(l); });
    sdk.ReportAttribution({"Organic", "c", "g", "cr", "tn", "tt"});
    // This report comes 0.5 s after the first, so both subscriptions have to survive an earlier
    // report, and the 60 frames below must cover the delay.
    sdk.ReportAttribution({"Paid", "", "", "", "", ""}, 0.5f);
    sdk.ReportDeferredDeepLink("velbrook://level/3");
    vb::Engine::StepFrames(60);
    EXPECT_EQ(own, (std::vector<std::string>{"Organic", "Paid"}));
    EXPECT_EQ(managers, (std::vector<std::string>{"Organic/c/g/cr/tn/tt", "Paid/////"}));
    EXPECT_EQ(analytics.Count("NetworkAttribution:Organic"), 1);
    EXPECT_EQ(analytics.Count("NetworkAttribution:Paid"), 1);
    EXPECT_EQ(links, std::vector<std::string>{"velbrook://level/3"});
}

TEST_F(AttributionTest, NothingStartsBeforeConsentOrWithTheManagerSwitchedOff) {
    for (int sw : {1, 0}) {
        SCOPED_TRACE(sw);
        TearDown();
        SetUp();
        vb::hosted::FakeAttributionSdk fake;
        Build();
        Remote("BLMMP", BLRemoteValue(int32_t{sw}));
        // 300 frames without consent start nothing, whichever way the switch is set. The Consent
        // call below is what makes the difference when the switch is 1.
        vb::Engine::StepFrames(300);
        EXPECT_FALSE(fake.started()) << "no consent yet";
        Consent();
        EXPECT_EQ(fake.started(), sw == 1);
        int attributions = 0;
        BLMMP::Callbacks().OnAttributionChanged.Subscribe([&](const BLAttributionInfo&) { ++attributions; });
        // Reported to the fake even when the manager is off, so a count of 0 shows that the report
        // does not get through.
        fake.ReportAttribution({"Organic", "", "", "", "", ""});
        vb::Engine::StepFrames(3);
        EXPECT_EQ(attributions, sw == 1 ? 1 : 0);
    }
}

TEST_F(AttributionTest, IdentifierRequestsAnswerOnceLaterAndGiveUpAfterFiveSeconds) {
    std::vector<std::optional<std::string>> answers;
    auto record = [&](const std::optional<std::string>& v) { answers.push_back(v); };
    vb::LogCapture log;
    Build();
    BLAdjust::GetAdjustId(record);
    EXPECT_TRUE(answers.empty()) << "never inside the call";
    vb::Engine::StepFrames(2);
    ASSERT_EQ(answers.size(), 1u);
    // nullopt marks a request refused because the module has not started; one that runs out of
    // time gets a value instead, as the silent and too-late cases expect.
    EXPECT_EQ(answers[0], std::nullopt) << "the module has not started";
    EXPECT_EQ(log.Count("Can't request AdjustId,  Adjust SDK not initialized", vb::LogLevel::Error), 1);

    Consent();
    struct Case {
        const char* name;
        AttributionIdKind kind;
        std::optional<float> delay;  // none: the SDK never answers
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"answered", AttributionIdKind::Adid, 0.5f, "adid-1"},
        {"silent", AttributionIdKind::Idfa, std::nullopt, ""},
        {"too late", AttributionIdKind::GoogleAdId, 6.0f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        // The reply is scripted before the request goes out. In the last case late-id would arrive
        // after 6 s, past the five-second limit, and the expected answer shows that it is dropped.
        if (c.delay)
            sdk.ScriptId(c.kind, c.expected && !c.expected->empty() ? *c.expected : "late-id", *c.delay);
        else
            sdk.ScriptIdSilence(c.kind);
        if (c.kind == AttributionIdKind::Adid) BLAdjust::GetAdjustId(record);
        if (c.kind == AttributionIdKind::Idfa) BLAdjust::GetIdfa(record);
        if (c.kind == AttributionIdKind::GoogleAdId) BLAdjust::GetGoogleAdId(record);
        // These 480 frames have to run past the 6 s reply, which needs a step of at least 0.0125
        // s. Stopping sooner would hide a second answer.
        vb::Engine::StepFrames(60 * 8);
        ASSERT_EQ(answers.size(), 1u) << "one answer, whoever comes first";
        EXPECT_EQ(answers[0], c.expected);
    }
    // The capture began before Build, so this covers start-up as well as the requests.
    EXPECT_FALSE(log.Contains("adid-1")) << "identifiers stay out of the log";
}

}  // namespace
}  // namespace Brightloop::test
