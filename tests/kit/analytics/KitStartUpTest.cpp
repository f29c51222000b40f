/*
 * Boots the game over fake services and follows what the kit sends out: first the start-up
 * reports, then one interstitial impression from display to close. The fakes are fixture members,
 * so they exist before SetUp runs, and the assertions read back what they recorded. The work is
 * spread over frames, so the tests step the engine until a condition holds or a frame budget runs
 * out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "hosted/AppEventsSdk.h"
#include "hosted/AttributionSdk.h"
#include "hosted/HostedAnalytics.h"
#include "hosted/HouseAdView.h"
#include "hosted/HouseMediationSdk.h"
#include "kit/analytics/BLFirebaseDependencyChecker.h"
#include "kit/core/tools/InvariantNumber.h"
#include "kit/monetisation/BLMediation.h"
#include "tests/foundation/loading/StartUpFixture.h"

namespace Pellow::test {
namespace {

using Brightloop::BLMediation;

// The game's own start-up (the kit from its prefab, the shipped data, a fresh save) over the fake
// analytics, attribution and social services.
class KitStartUpTest : public StartUpFixture {
protected:
    void SetUp() override {
        StartUpFixture::SetUp();
        Brightloop::BLFirebaseDependencyChecker::ResetForTests();
    }
    // Tests the condition before each step and once more after the last, so a change made by the
    // final frame still counts. With a budget of 0 it only evaluates the condition.
    static bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            vb::Engine::Step();
        }
        return done();
    }

    vb::hosted::FakeHostedAnalytics hosted;
    vb::hosted::FakeAttributionSdk attribution;
    vb::hosted::FakeAppEventsSdk social;
};

TEST_F(KitStartUpTest, TheKitsReportsReachTheGameAnalyticsServiceInOrder) {
    ASSERT_NE(StartGame(), nullptr);
    ASSERT_TRUE(RunUntil([this] { return gameAnalytics.CountDesign("SDKLoadComplete") == 1; }, 600));
    std::vector<std::string> kit;
    // Other events may lie between the three, but a repeated or swapped one fails the comparison
    // below.
    for (const auto& e : gameAnalytics.Events())
        if (e.name == "HardwareInfo" || e.name == "GdprResult" || e.name == "SDKLoadComplete") kit.push_back(e.name);
    EXPECT_EQ(kit, (std::vector<std::string>{"HardwareInfo", "GdprResult", "SDKLoadComplete"}));
    for (const auto& e : gameAnalytics.Events()) EXPECT_TRUE(e.submitted) << e.name;
    EXPECT_TRUE(attribution.started());
    EXPECT_TRUE(social.IsInitialized());
}

TEST_F(KitStartUpTest, AnInterstitialImpressionReachesAttributionSocialAndHostedAnalytics) {
    vb::hosted::HouseMediationSdk house;
    house.Install();
    ASSERT_NE(StartGame(), nullptr);
    ASSERT_TRUE(RunUntil([] { return BLMediation::IsInterstitialReady(); }, 240));
    std::vector<bool> answers;
    BLMediation::ShowInterstitial("level_end", [&](bool r) { answers.push_back(r); });
    // The advert view is looked up one frame after the request, and the answer is awaited only
    // once its close button has been pressed.
    vb::Engine::Step();
    vb::hosted::HouseAdView* ad = house.OpenAd();
    ASSERT_NE(ad, nullptr);
    ad->closeButton->Press();
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }, 120));

    std::vector<std::string> sources;
    for (const auto& r : attribution.revenues()) sources.push_back(r.source);
    // One impression yields two records, its own and an aggregate. With a window of 1, a
    // multiplier of 1 and an incrementer of 0 the two amounts are equal.
    EXPECT_EQ(sources, (std::vector<std::string>{"applovin_max_sdk", "applovin_max_sdk_aggregated"}));
    ASSERT_EQ(attribution.revenues().size(), 2u);
    EXPECT_EQ(attribution.revenues()[0].network, attribution.revenues()[1].network);
    EXPECT_EQ(attribution.revenues()[1].amount, attribution.revenues()[0].amount) << "neutral remote values";

    // The house network pays nothing for its own adverts: what the social module stores is that.
    double stored = -1;
    ASSERT_TRUE(vb::StoredSettings::HasKey("FBStoredRevenue"));
    // `stored` starts at -1, so a value the parse never wrote cannot pass for a revenue of 0.
    ASSERT_TRUE(Brightloop::InvariantNumber::TryParse(vb::StoredSettings::GetString("FBStoredRevenue"), stored));
    EXPECT_EQ(stored, attribution.revenues()[0].amount) << "below a chunk: kept for later";
    EXPECT_TRUE(social.Purchases().empty());

    ASSERT_EQ(hosted.Count("ad_impression"), 1);
    for (const auto& e : hosted.Events())
        if (e.name == "ad_impression") {
            // Read by position: the format is the fourth parameter, and putting another before it
            // breaks this check.
            EXPECT_EQ(std::get<std::string>(e.parameters[3].second), "INTER");
        }
}

}  // namespace
}  // namespace Pellow::test
