/*
 * Checks three mediation SDKs, the offline, the scripted fake and the house one, by the events
 * they raise and by the views the house one opens. A test subscribes through Listen, makes its
 * calls and then steps the engine, since answers arrive on later frames and not inside the call.
 * The events collect as short strings in one list, so comparing that list checks order as well as
 * content. The frame counts rest on 60 frames to the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/debug/DeveloperOptions.h"
#include "engine/debug/DeveloperPanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hosted/FakeMediationSdk.h"
#include "hosted/HouseAdView.h"
#include "hosted/HouseMediationSdk.h"
#include "hosted/OfflineMediationSdk.h"
#include "tests/support/EngineFixture.h"

namespace vb::hosted::test {
namespace {

class MediationSdkTest : public vb::test::EngineFixture {
protected:
    // What the SDK raised, in order, as "Event id".
    void Listen(MediationSdk& sdk, AdFormat format) {
        // The handlers capture the fixture, which outlives the SDKs because those are locals of
        // the test bodies. Only the given format is heard; events of another format leave no
        // entry.
        auto& e = sdk.Events(format);
        e.OnAdLoaded.Subscribe([this](const std::string& id, const MediationAdInfo& i) {
            seen.push_back("loaded " + id + " " + i.networkName);
        });
        e.OnAdLoadFailed.Subscribe([this](const std::string& id, const MediationErrorInfo& err) {
            seen.push_back("failed " + id + " " + std::to_string(err.code.value_or(0)));
        });
        e.OnAdDisplayed.Subscribe([this](const std::string& id, const MediationAdInfo&) { seen.push_back("displayed " + id); });
        e.OnAdDisplayFailed.Subscribe([this](const std::string& id, const MediationErrorInfo&, const MediationAdInfo&) {
            seen.push_back("display failed " + id);
        });
        e.OnAdRevenuePaid.Subscribe([this](const std::string& id, const MediationAdInfo& i) {
            // A missing revenue is written as -1, so "paid rv 0.000000" means that a revenue of
            // zero was really given. A missing error code shows as 0 in the same way.
            seen.push_back("paid " + id + " " + std::to_string(i.revenue.value_or(-1)));
        });
        e.OnAdReceivedReward.Subscribe([this](const std::string& id, const MediationAdInfo&) { seen.push_back("reward " + id); });
        e.OnAdHidden.Subscribe([this](const std::string& id, const MediationAdInfo&) { seen.push_back("hidden " + id); });
    }
    std::vector<std::string> seen;
};

TEST_F(MediationSdkTest, TheShippedSdkStartsOnTheNextFrameAndEveryLoadFailsThenWithNoConnection) {
    OfflineMediationSdk sdk;
    bool started = false;
    sdk.OnSdkInitialized.Subscribe([&] { started = true; });
    Listen(sdk, AdFormat::Rewarded);
    sdk.InitializeSdk();
    // The load is asked for before the start has been announced. It isn't lost: the single step
    // below brings both the start and the failure.
    sdk.LoadAd(AdFormat::Rewarded, "rv");
    EXPECT_FALSE(started) << "never inside the call";
    EXPECT_TRUE(seen.empty());
    Engine::Step();
    EXPECT_TRUE(started);
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(seen, (std::vector<std::string>{"failed rv -1009"}));
    EXPECT_FALSE(sdk.IsAdReady(AdFormat::Rewarded, "rv"));
}

TEST_F(MediationSdkTest, TheFakeAnswersEachLoadAsScriptedOnALaterFrame) {
    FakeMediationSdk sdk;
    Listen(sdk, AdFormat::Interstitial);
    // Scripts for one id are used up in order, so the first load of "a" fails with 204 and the
    // second fills. Silent leaves the load of "s" without an answer, though Loads still counts it.
    sdk.ScriptLoad("a", FakeMediationSdk::Load::Fail(204));
    sdk.ScriptLoad("a", FakeMediationSdk::Load::Fill(0.5, 1.0f));
    sdk.ScriptLoad("s", FakeMediationSdk::Load::Silent());
    sdk.LoadAd(AdFormat::Interstitial, "a");
    sdk.LoadAd(AdFormat::Interstitial, "s");
    Engine::Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"failed a 204"}));
    sdk.LoadAd(AdFormat::Interstitial, "a");
    // The fill is scripted to take one second. After 30 frames half of it has passed and nothing
    // new may be seen; 40 more make 70 frames, about 1.17 seconds, which is past it.
    Engine::StepFrames(30);
    EXPECT_EQ(seen.size(), 1u) << "the second load answers after its second";
    Engine::StepFrames(40);
    EXPECT_EQ(seen.back(), "loaded a Fake");
    EXPECT_TRUE(sdk.IsAdReady(AdFormat::Interstitial, "a"));
    EXPECT_EQ(sdk.Loads("a"), 2);
    EXPECT_EQ(sdk.Loads("s"), 1);
}

TEST_F(MediationSdkTest, TheHouseNetworkRewardsOnlyARewardedPlaceholderWatchedToTheEndOfItsCountdown) {
    for (bool watch : {false, true}) {
        SCOPED_TRACE(watch ? "watched" : "closed early");
        seen.clear();
        // Both passes share one fixture, so the list and the engine are reset to keep the first
        // pass's events and scene out of the second.
        Engine::Reset();
        HouseMediationSdk sdk;
        Listen(sdk, AdFormat::Rewarded);
        sdk.LoadAd(AdFormat::Rewarded, "rv");
        Engine::Step();
        ASSERT_TRUE(sdk.IsAdReady(AdFormat::Rewarded, "rv"));
        sdk.ShowAd(AdFormat::Rewarded, "rv", "shop");
        Engine::Step();
        HouseAdView* view = sdk.OpenAd();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->rewarded);
        EXPECT_FLOAT_EQ(view->watchSeconds, 5.0f);
        // The countdown of 5 seconds is 300 frames, so 305 ends it with a few to spare. 120 frames
        // are 2 seconds, which leaves the 3 that the text must show.
        Engine::StepFrames(watch ? 305 : 120);
        EXPECT_EQ(view->countdown->text(), watch ? "Reward earned" : "Reward in 3 s");
        view->closeButton->Press();
        Engine::StepFrames(2);
        EXPECT_EQ(sdk.OpenAd(), nullptr);
        std::vector<std::string> expected{"loaded rv House", "displayed rv", "paid rv 0.000000"};
        // The reward comes after the close button and before the hidden event. Closing early
        // changes only that: the display and the payment are reported either way.
        if (watch) expected.push_back("reward rv");
        expected.push_back("hidden rv");
        EXPECT_EQ(seen, expected);
        EXPECT_FALSE(sdk.IsAdReady(AdFormat::Rewarded, "rv")) << "a shown advert is spent";
    }
}

TEST_F(MediationSdkTest, TheHouseBannerIsAStripAtItsAnchorUntilHidden) {
    HouseMediationSdk sdk;
    sdk.CreateBanner(AdFormat::Banner, "bn", 1);
    sdk.LoadAd(AdFormat::Banner, "bn");
    Engine::Step();
    sdk.ShowBanner(AdFormat::Banner, "bn");
    GameObject* strip = sdk.BannerView("bn");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->name(), "HouseBanner");
    sdk.HideBanner(AdFormat::Banner, "bn");
    // Hiding leaves no view to find, so the strip pointer from above isn't used again.
    EXPECT_EQ(sdk.BannerView("bn"), nullptr);
    EXPECT_FLOAT_EQ(sdk.GetAdaptiveBannerHeight(-1), 50.0f);

    // Position 3 is the centred one, as the anchor check below shows; the first banner used 1.
    sdk.CreateBanner(AdFormat::MREC, "mrec", 3);
    sdk.LoadAd(AdFormat::MREC, "mrec");
    Engine::Step();
    sdk.ShowBanner(AdFormat::MREC, "mrec");
    GameObject* box = sdk.BannerView("mrec");
    ASSERT_NE(box, nullptr);
    auto* rect = box->GetComponent<RectTransform>();
    EXPECT_EQ(rect->sizeDelta(), Vector2(300, 250)) << "a medium rectangle, in the screen's 360 units";
    EXPECT_EQ(rect->anchorMin(), Vector2(0.5f, 0.5f)) << "centred";
}

TEST_F(MediationSdkTest, TheHouseDebuggerIsAPanelOfTheDeveloperToolsAndNothingWithoutThem) {
    HouseMediationSdk sdk;
    sdk.LoadAd(AdFormat::Interstitial, "int");
    Engine::Step();
    // Install gives null where the developer tools are absent. Both outcomes are valid, so the
    // test checks the warning in one case and the panel in the other.
    DeveloperPanel* panel = DeveloperPanel::Install();
    vb::LogCapture log;
    sdk.ShowMediationDebugger();
    if (!panel) {
        EXPECT_TRUE(log.Contains("the debugger needs the developer tools (--developer)", LogLevel::Warning));
        return;
    }
    EXPECT_TRUE(panel->visible());
    DeveloperOptions* options = sdk.debugger();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->title(), "Mediation debugger");
    // The unit is listed because its load was answered by the step above.
    EXPECT_EQ(options->Find("Ready units")->getText(), "int");
    EXPECT_EQ(options->Find("Network")->getText(), "House");
    panel->Hide();
}

}  // namespace
}  // namespace vb::hosted::test
