/*
 * Runs the mediation tree with a header-bidding module, an ad-quality module or neither attached,
 * over fakes that record what they are asked. A test first edits the settings and the fakes, then
 * BuildWith makes the tree, remote values go in, and Start completes consent and so begins the
 * loading. Run then steps frames until bids, loads and callbacks have come through. The checks
 * read the bidder's call list, the parameters attached to ad units and the configuration handed to
 * the ad-quality SDK.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "hosted/AdQualitySdk.h"
#include "hosted/FakeBiddingSdk.h"
#include "kit/monetisation/BLAmazonWithMax.h"
#include "kit/monetisation/BLAppharbrManager.h"
#include "tests/kit/monetisation/MediationFixture.h"

namespace Brightloop::test {
namespace {

using vb::hosted::FakeMediationSdk;

// The mediation branch with the optional bidding and ad-quality modules, as a test scene holds them.
class HeaderBiddingAdQualityTest : public MediationFixture {
protected:
    void SetUp() override {
        MediationFixture::SetUp();
        bidder.Install();
        quality.Install();
        amazon = AddSettings<BLAmazonSettings>("BLAmazonSettings", "bl_amazon", "Amazon", "1.0.0");
        amazon->androidAppID = "app-1";
        AddSettings<BLAppharbrSettings>("BLAppharbrSettings", "bl_appharbr", "Appharbr", "1.0.0");
    }
    // The optional modules go under the manager's own object after Build and before Start, so they
    // are in the tree when start-up runs. appharbr stays null unless adQuality is true.
    void BuildWith(bool bidding, bool adQuality) {
        Build();
        vb::GameObject* mediation = manager->gameObject();
        if (bidding) Under(mediation, "Amazon")->AddComponent<BLAmazonWithMax>();
        if (adQuality) appharbr = Under(mediation, "Appharbr")->AddComponent<BLAppharbrManager>();
        Units({"INT:0:ANDROID:int", "RV:0:ANDROID:rv", "BN:0:ANDROID:bn", "MREC:0:ANDROID:mrec"});
    }
    // Picks the bid requests out of the bidder's whole call list and keeps their order, so tests
    // can compare by position.
    std::vector<std::string> Bids() const {
        std::vector<std::string> out;
        for (const std::string& c : bidder.calls())
            if (c.rfind("RequestBid", 0) == 0) out.push_back(c);
        return out;
    }

    vb::hosted::FakeBiddingSdk bidder;
    vb::hosted::FakeAdQualitySdk quality;
    BLAmazonSettings* amazon = nullptr;
    BLAppharbrManager* appharbr = nullptr;
};

TEST_F(HeaderBiddingAdQualityTest, ATabletWithoutATabletSlotBidsOnThePhoneBanner) {
    amazon->androidBannerSlotId = "phone-slot";
    amazon->androidBannerSlotIdForTablet = "";
    // At 160 dpi this is 9.6 by 12.8 inches, a 16-inch diagonal, so the device counts as a tablet.
    vb::Screen::SetSize(1536, 2048);
    vb::Screen::SetDpi(160);
    BuildWith(true, false);
    Start();
    Run(1);
    // Puts the screen back once the request has been made, so the tablet size does not carry over
    // into later tests.
    vb::Screen::Reset();
    EXPECT_EQ(Bids(), (std::vector<std::string>{"RequestBid phone-slot 320x50"}));
}

TEST_F(HeaderBiddingAdQualityTest, ALaterForcedLoadBidsAgainOnlyForBannerAndMrecAndBothInterstitialSlotsAskOnlyTheVideoOne) {
    amazon->androidBannerSlotId = "bn-slot";
    amazon->androidInterSlotId = "int-slot";
    amazon->androidInterVideoSlotId = "int-video-slot";
    amazon->androidRewardedVideoSlotId = "rv-slot";
    amazon->androidMrecSlotId = "mrec-slot";
    BuildWith(true, false);
    Start();
    Run(1);
    // Both interstitial slots are set, yet one interstitial request is expected, and it is the
    // video one.
    EXPECT_EQ(Bids(), (std::vector<std::string>{"RequestBid bn-slot 320x50", "RequestBid int-video-slot 320x480 video",
                                                "RequestBid rv-slot 320x480 video", "RequestBid mrec-slot 320x250"}));
    // The bid's answer travels to the mediation SDK as a local parameter on the unit it was made
    // for.
    EXPECT_EQ(sdk.LocalExtraParameter("int", "amazon_ad_response"), "bid-response");
    EXPECT_EQ(sdk.LocalExtraParameter("mrec", "amazon_ad_response"), "bid-response");
    BLMediation::ForceInitializeAds();
    Run(1);
    // Four bids came from the first load and two from the forced one. Positions 4 and 5 are
    // therefore the new ones, and the interstitial and rewarded units add none.
    EXPECT_EQ(Bids().size(), 6u);
    EXPECT_EQ(Bids()[4], "RequestBid bn-slot 320x50");
    EXPECT_EQ(Bids()[5], "RequestBid mrec-slot 320x250");
}

TEST_F(HeaderBiddingAdQualityTest, AFailedBidIsAttachedAndTheUnitStillLoads) {
    amazon->androidRewardedVideoSlotId = "rv-slot";
    bidder.bidsFail = true;
    BuildWith(true, false);
    Start();
    Run(1);
    // A failed bid is attached under a different key from a successful one. The unit still loads,
    // and exactly once, so losing the bid costs neither the load nor readiness.
    EXPECT_EQ(sdk.LocalExtraParameter("rv", "amazon_ad_error"), "no bid");
    EXPECT_EQ(sdk.Loads("rv"), 1);
    EXPECT_TRUE(BLMediation::IsRewardedReady());
}

TEST_F(HeaderBiddingAdQualityTest, WatchListsSplitOnColonsKeepEmptyPiecesAndTimeLimitsNeedTheManualSwitch) {
    BuildWith(false, true);
    // Three pieces are expected from "a:b:c", and also three from "x::y", whose middle piece is
    // empty.
    Remote("bl_ah_watch_int", BLRemoteValue(std::string("a:b:c")));
    Remote("bl_ah_watch_bn", BLRemoteValue(std::string("x::y")));
    Remote("bl_ah_int_time_limit", BLRemoteValue(int32_t{30}));
    Remote("bl_ah_rv_time_limit", BLRemoteValue(int32_t{40}));
    Start();
    ASSERT_EQ(quality.starts, 1);
    ASSERT_TRUE(quality.config.watchInterstitials);
    EXPECT_EQ(*quality.config.watchInterstitials, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(quality.config.watchRewarded) << "an empty text passes no list";
    // A hard stop is needed here and on the size below, because the following lines dereference
    // the list and index into it.
    ASSERT_TRUE(quality.config.watchBanners);
    ASSERT_EQ(quality.config.watchBanners->size(), 3u);
    EXPECT_EQ((*quality.config.watchBanners)[1].adUnitId, "");
    EXPECT_EQ((*quality.config.watchBanners)[0].position, "BottomCenter");
    // Limits of 30 and 40 were set remotely, but both arrive as 0 because the manual switch was
    // not turned on.
    EXPECT_EQ(quality.config.interstitialTimeLimit, 0) << "manual switch off";
    EXPECT_EQ(quality.config.rewardedTimeLimit, 0);
    EXPECT_EQ(quality.mediationSdk, 20);
}

TEST_F(HeaderBiddingAdQualityTest, ABlockedAdvertThatAsksForANewOneReloadsEveryFormatOnce) {
    BuildWith(false, true);
    Start();
    Run(0.5f);
    int forced = 0;
    // Subscribed after start-up, so the counter sees just the reloads asked for from here on.
    manager->ManualInitializeAds.Subscribe([&] { ++forced; });
    vb::hosted::AdQualityIncident keep{"blocked", "INTER", "Fake", "int", "c1", false, {"bad"}, {}};
    quality.OnAdBlocked.Invoke(&keep);
    // A null incident has to be accepted as well. The zero below covers both this call and the
    // incident that asks for no new ad.
    quality.OnAdBlocked.Invoke(nullptr);
    EXPECT_EQ(forced, 0);
    vb::LogCapture log;
    vb::hosted::AdQualityIncident replace{"blocked", "INTER", "Fake", "int", "c2", true, {"malware"}, {}};
    quality.OnAdBlocked.Invoke(&replace);
    EXPECT_EQ(forced, 1);
    EXPECT_TRUE(log.Contains("Should load new ad : True"));
    EXPECT_TRUE(log.Contains("Block Reasons : malware"));
}

TEST_F(HeaderBiddingAdQualityTest, AnAdQualityStartErrorFailsTheModuleAndItsApiKeyIsNeverLogged) {
    auto* settings = BLAppharbrSettings::settings();
    settings->AndroidApiKey = "secret-ah-key-123";
    quality.initializeError = "bad key";
    // The capture opens before the tree is built, so the log check at the end covers the whole
    // start-up.
    vb::LogCapture log;
    BuildWith(false, true);
    Start();
    Run(0.5f);
    EXPECT_EQ(quality.config.androidApiKey, "secret-ah-key-123");
    // COMPLETED means that the module has finished starting, not that it succeeded. IsInitialized
    // carries the success, which is why the two differ here.
    EXPECT_EQ(appharbr->GetInitializationStatus(), InitializationStatus::COMPLETED);
    EXPECT_FALSE(appharbr->IsInitialized());
    EXPECT_FALSE(manager->IsInitialized()) << "a failed child leaves the manager not initialised";
    EXPECT_TRUE(log.Contains("AppHarbr SDK initialization failed with error : bad key"));
    EXPECT_FALSE(log.Contains("secret-ah-key"));
}

}  // namespace
}  // namespace Brightloop::test
