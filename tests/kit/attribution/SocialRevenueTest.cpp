/*
 * Checks how ad revenue turns into app events in two ways: as purchases sent in chunks with the
 * remainder kept in stored settings, and as one event for each threshold the lifetime revenue
 * passes. Paid feeds both, and must be called after Build and Consent have started the modules.
 * Purchases are read from a fake app-events SDK, threshold events from the fixture's social
 * service.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "kit/core/tools/InvariantNumber.h"
#include "kit/monetisation/BLMediationLtvTracker.h"
#include "tests/kit/attribution/AttributionFixture.h"

namespace Brightloop::test {
namespace {

using vb::hosted::AppEvent;

class SocialRevenueTest : public AttributionFixture {
protected:
    double Stored() const {
        // EXPECT is used because an ASSERT returns without a value and so can't stand in a
        // function that returns a double.
        double v = -1;
        EXPECT_TRUE(InvariantNumber::TryParse(vb::StoredSettings::GetString("FBStoredRevenue"), v));
        return v;
    }
    // An impression as the mediation reports it: the lifetime revenue first, then the event.
    static void Paid(double revenue) {
        // The total has to include this impression before the event goes out, since the threshold
        // tests expect the event from the same call that crosses the threshold.
        BLMediationLtvTracker::SaveImpressionRevenue(Ad(revenue));
        Impression(BLAdType::Interstitial, revenue);
    }
};

TEST_F(SocialRevenueTest, RevenueIsReportedInChunksAndTheRemainderIsStored) {
    struct Case {
        const char* name;
        BLRemoteValue min, multiplier, frequency;
        std::vector<double> impressions;
        // Running totals, one for each impression at the same index, not purchases per impression.
        std::vector<size_t> purchasesAfterEach;
        double amount;
        bool ownFields;
        double stored;
    };
    // In the first case 0.004 three times gives 0.012, which passes 0.01 on the third and leaves
    // 0.002. In the second, 0.18 has gathered by the third impression; the amount sent is 0.05
    // times 2, or 0.1, but only the unscaled 0.05 is taken off, leaving 0.13. In the third, 0.03
    // holds three chunks, and one goes out per impression, even when the impression itself earns
    // 0.
    const std::vector<Case> cases = {
        {"defaults", BLRemoteValue(0.01), BLRemoteValue(int32_t{1}), BLRemoteValue(int32_t{1}), {0.004, 0.004, 0.004},
         {0, 0, 1}, 0.01, true, 0.002},
        {"scaled, every third at least", BLRemoteValue(0.05), BLRemoteValue(int32_t{2}), BLRemoteValue(int32_t{3}),
         {0.06, 0.06, 0.06}, {0, 0, 1}, 0.1, false, 0.13},
        {"a large impression is reported over the next ones", BLRemoteValue(0.01), BLRemoteValue(int32_t{1}),
         BLRemoteValue(int32_t{1}), {0.03, 0.0, 0.0}, {1, 2, 3}, 0.01, true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The runner has already called SetUp, so each case tears down first; the pair leaves the
        // fixture ready for the runner's own final TearDown.
        TearDown();
        SetUp();
        vb::hosted::FakeAppEventsSdk fake;
        Build();
        // The case's values go in before UpdateRemoteConfValues below, so that they hold from the
        // first impression.
        Remote(BLFacebook::RC_REV_MIN_VALUE, c.min);
        Remote(BLFacebook::RC_REV_AMOUNT_MULT, c.multiplier);
        Remote(BLFacebook::RC_REV_EVENT_FREQ, c.frequency);
        Consent();
        ASSERT_TRUE(facebook->IsInitialized());
        facebook->UpdateRemoteConfValues(true);
        for (size_t i = 0; i < c.impressions.size(); ++i) {
            Paid(c.impressions[i]);
            EXPECT_EQ(fake.Purchases().size(), c.purchasesAfterEach[i]) << "after impression " << i;
        }
        // An ASSERT, because back() on an empty list is undefined.
        ASSERT_FALSE(fake.Purchases().empty());
        const AppEvent p = fake.Purchases().back();
        EXPECT_NEAR(p.amount, c.amount, 1e-12);
        EXPECT_EQ(p.currency, "USD");
        const std::string network = c.ownFields ? "HouseNet" : "aggregated";
        const std::string unit = c.ownFields ? "int-unit" : "aggregated";
        const std::string placement = c.ownFields ? "level_end" : "aggregated";
        std::vector<std::pair<std::string, std::string>> params{
            {"adRevenueNetwork", network}, {"adRevenueUnit", unit}, {"adRevenuePlacement", placement}};
        // A vector of pairs compares order too, so the parameters must arrive in this sequence.
        EXPECT_EQ(p.parameters, params);
        // The stored text and the module's own running total have to agree after the last
        // impression.
        EXPECT_NEAR(Stored(), c.stored, 1e-9);
        EXPECT_NEAR(facebook->AggregatedRevenue(), c.stored, 1e-9);
    }
}

TEST_F(SocialRevenueTest, TheRemainderOutlivesTheProcessAndADamagedOneCountsAsNothing) {
    struct Case {
        const char* stored;
        double expected;
        bool damaged;
    };
    // "-1" parses as a number, yet a remainder can't be negative, so it is treated like "lots":
    // logged and counted as 0.
    for (const Case& c : {Case{"0.007", 0.007, false}, Case{"lots", 0.0, true}, Case{"-1", 0.0, true}}) {
        SCOPED_TRACE(c.stored);
        TearDown();
        SetUp();
        vb::hosted::FakeAppEventsSdk fake;
        // Stored before Build, because the module takes up the remainder when it starts.
        vb::StoredSettings::SetString("FBStoredRevenue", c.stored);
        vb::LogCapture log;
        Build();
        Consent();
        EXPECT_TRUE(facebook->IsInitialized()) << "the module starts";
        EXPECT_NEAR(facebook->AggregatedRevenue(), c.expected, 1e-12);
        EXPECT_EQ(log.Count(std::string("Stored revenue \"") + c.stored + "\" is not a number"),
                  c.damaged ? 1 : 0);
        facebook->UpdateRemoteConfValues(true);
        Paid(0.004);
        // 0.007 + 0.004 = 0.011 reaches the 0.01 chunk and sends a purchase; from a damaged
        // remainder the total is just 0.004.
        EXPECT_EQ(fake.Purchases().size(), c.damaged ? 0u : 1u);
        double v = -1;
        EXPECT_TRUE(InvariantNumber::TryParse(vb::StoredSettings::GetString("FBStoredRevenue"), v)) << "stored texts stay numbers";
    }
}

TEST_F(SocialRevenueTest, EventNamesSpellTheThresholdInDollars) {
    struct Case {
        float threshold;
        const char* name;
    };
    // The decimal point becomes an underscore and whole amounts keep one decimal, so 1.0 gives
    // 1_0. 0.05f has to be spelled with its short digits, not as the slightly larger number it
    // really holds.
    for (const Case& c : {Case{0.0f, "ad_revenue_0_0_usd"}, Case{0.05f, "ad_revenue_0_05_usd"}, Case{1.0f, "ad_revenue_1_0_usd"},
                          Case{1.5f, "ad_revenue_1_5_usd"}, Case{50.0f, "ad_revenue_50_0_usd"}}) {
        EXPECT_EQ(BLFacebookLtvTracker::GetFBEventId(c.threshold), c.name);
    }
}

TEST_F(SocialRevenueTest, EachThresholdTheLifetimeRevenueCrossesSendsItsEventOnce) {
    Build();
    Consent();
    ASSERT_TRUE(ltv->IsInitialized());
    EXPECT_EQ(social.AppEventNames(), std::vector<std::string>{"ad_revenue_0_0_usd"}) << "the zero event at the start";
    social.ClearForTest();
    struct Step {
        double revenue;
        std::vector<std::string> events;
    };
    // The lifetime total goes 0.045, 0.12, 0.13. The second step passes four thresholds at once
    // and sends them in rising order; the third passes none.
    const std::vector<Step> steps = {
        {0.045, {"ad_revenue_0_01_usd", "ad_revenue_0_03_usd"}},
        {0.075, {"ad_revenue_0_05_usd", "ad_revenue_0_07_usd", "ad_revenue_0_09_usd", "ad_revenue_0_1_usd"}},
        {0.01, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.revenue);
        social.ClearForTest();
        Paid(s.revenue);
        EXPECT_EQ(social.AppEventNames(), s.events);
    }
}

TEST_F(SocialRevenueTest, AnImpressionLandingExactlyOnAThresholdSendsItAndTheNextDoesNot) {
    Build();
    Consent();
    Paid(0.03);
    social.ClearForTest();
    // Reaching the threshold is enough. Widened to double, 0.05f is slightly above 0.05, so a
    // plain comparison with the total would miss this case.
    Paid(0.02);  // lands on 0.05
    EXPECT_EQ(social.AppEventNames(), std::vector<std::string>{"ad_revenue_0_05_usd"});
    social.ClearForTest();
    // The total is now 0.051, short of the next threshold at 0.07, and 0.05 must not be sent
    // again.
    Paid(0.001);
    EXPECT_TRUE(social.AppEventNames().empty());
}

TEST_F(SocialRevenueTest, WithoutTheSdkNothingIsSentAndBothModulesReportFailure) {
    // The failure is scripted before Build, so the modules meet it when they start.
    social.ScriptInit(false);
    vb::LogCapture log;
    Build();
    Consent();
    EXPECT_FALSE(facebook->IsInitialized());
    // COMPLETED means only that start-up has ended; IsInitialized tells whether it succeeded.
    EXPECT_EQ(ltv->GetInitializationStatus(), InitializationStatus::COMPLETED) << "it follows the app-events module";
    EXPECT_FALSE(ltv->IsInitialized());
    Paid(0.5);
    EXPECT_TRUE(social.events().empty());
    EXPECT_EQ(log.Count("Facebook SDK was not initialized. Aborting CheckAndTrackThreshold"), 1);
    // With nothing sent, event 0 must leave no stored key behind.
    EXPECT_FALSE(vb::StoredSettings::HasKey("bl_fb_impression_event0"));
}

}  // namespace
}  // namespace Brightloop::test
