/*
 * Plays interstitials and rewarded advertisements from a scripted SDK and checks what the player
 * sees and is paid. A show request goes to the ads controller, which starts the reward countdown
 * when the record enables it and shows the advertisement directly when it does not. The in-level
 * screen pays the wallet once the interstitial closes, and the triple offer then adds a rewarded
 * advertisement on top. The tests advance engine time in small steps and compare panel states, the
 * SDK's call log and the wallet's change since SetUp.
 */
#include <gtest/gtest.h>

#include "economy/wallet/CurrencyService.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/titledata/TitleDataService.h"
#include "liveops/AdsController.h"
#include "liveops/InterstitialReward.h"
#include "liveops/MP_MurrowObject.h"
#include "liveops/Murrow_RC_Vars.h"
#include "online/backend/ProfileService.h"
#include "tests/kit/monetisation/MediationFixture.h"
#include "ui/screens/InGameViewModel.h"

namespace Pellow::test {
namespace {

using Brightloop::BLMediation;
using Brightloop::BLRemoteValue;

// The reward countdown with its portrait overlay, the router, the in-level screen that pays, and a
// wallet, over the kit's mediation on a scripted SDK.
class InterstitialRewardTest : public Brightloop::test::MediationFixture {
protected:
    void SetUp() override {
        MediationFixture::SetUp();
        Build();
        Brightloop::BLRemoteConfig::AddDefaultValue("HighValueAds", BLRemoteValue(false));
        Brightloop::BLRemoteConfig::AddDefaultValue("level_data", BLRemoteValue(std::string("1")));
        Brightloop::BLRemoteConfig::AddDefaultValue("force_internet", BLRemoteValue(false));
        // The last part of each entry, "int" and "rv", is the unit id that ScriptShow takes below
        // to choose which unit's playback is scripted.
        Units({"INT:0:ANDROID:int", "RV:0:ANDROID:rv"});
        vb::GameObject* services = vb::GameObject::Create("Services");
        services->AddComponent<TitleDataService>();
        services->AddComponent<ProfileService>()->Init();
        wallet = services->AddComponent<CurrencyService>();

        vb::GameObject* hubObject = vb::GameObject::Create("MP_MurrowObject");
        hub = hubObject->AddComponent<MP_MurrowObject>();
        ads = hubObject->AddComponent<AdsController>();
        // Set by hand so the result does not depend on the network of the machine running the
        // tests.
        ads->internetReachability = AdsController::InternetReachability::ReachableViaLocalAreaNetwork;
        loading = vb::GameObject::Create("Loading");
        finished = vb::GameObject::Create("Finished");
        // Both panels start hidden, so finding one active later proves that the reward code opened
        // it.
        loading->SetActive(false);
        finished->SetActive(false);
        text1 = vb::GameObject::Create("Coins")->AddComponent<vb::Text>();
        text2 = vb::GameObject::Create("Coins2")->AddComponent<vb::Text>();
        closeBtn = vb::GameObject::Create("Close")->AddComponent<vb::RectTransform>();
        right = vb::GameObject::Create("Right")->AddComponent<vb::RectTransform>();
        left = vb::GameObject::Create("Left")->AddComponent<vb::RectTransform>();
        // The two anchors differ in x, so the close button's position tells which side was chosen.
        right->SetAnchoredPosition({-60, -60});
        left->SetAnchoredPosition({60, -60});
        // The overlay is made inactive so its fields are set before it wakes.
        vb::GameObject* overlay = vb::GameObject::Create("ISReward");
        overlay->SetActive(false);
        reward = overlay->AddComponent<InterstitialReward>();
        reward->SetPortraitForTests({loading, finished, text1, text2, closeBtn, right, left});
        overlay->SetActive(true);
        ads->SetISRewardForTests(reward);
        inGame = vb::GameObject::Create("InGame")->AddComponent<InGameViewModel>();
        Start();
        // Both formats must be loaded before a test asks for one. If this fails, the test body is
        // not run.
        ASSERT_TRUE(RunUntil([] { return BLMediation::IsInterstitialReady() && BLMediation::IsRewardedReady(); }));
        auto& r = *hub->rc_config();
        r.show_IS_at_level_X = r.IS_cooldown = r.show_IS_every_Y = "0";
        r.IS_reward_enabled = true;
        r.IS_reward_coins = 7;
        r.IS_reward_Z_seconds = 3;
        // The capital L is deliberate: the side is compared case-sensitively, so "Left" puts the
        // button on the right, while "left" puts it on the left.
        r.IS_reward_close_button = "Left";
        // The second flag says whether the reward is earned; a later test sets it to false for an
        // advertisement closed early.
        sdk.ScriptShow("int", {false, true, 0.5f});
        sdk.ScriptShow("rv", {false, true, 0.5f});
        // Payments are checked as a difference from this balance, so the wallet need not start at
        // zero.
        coinsBefore = wallet->SoftCurrency();
    }
    // The count runs over the whole test and is not reset between steps.
    int Shows(const char* what) const { return sdk.CountCalls(std::string("ShowAd ") + what); }

    // The engine owns the objects behind these pointers; SetUp makes them anew and the fixture
    // deletes none.
    CurrencyService* wallet = nullptr;
    MP_MurrowObject* hub = nullptr;
    AdsController* ads = nullptr;
    InterstitialReward* reward = nullptr;
    InGameViewModel* inGame = nullptr;
    vb::GameObject* loading = nullptr;
    vb::GameObject* finished = nullptr;
    vb::Text* text1 = nullptr;
    vb::Text* text2 = nullptr;
    vb::RectTransform* closeBtn = nullptr;
    vb::RectTransform* right = nullptr;
    vb::RectTransform* left = nullptr;
    int coinsBefore = 0;
};

TEST_F(InterstitialRewardTest, TheCountdownShowsTheInterstitialAfterItsWaitAndTheScreenPaysItsReward) {
    ads->ShowInterstitial();
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_EQ(text1->text(), "7 coins");
    EXPECT_EQ(text2->text(), "7 coins");
    EXPECT_EQ(closeBtn->anchoredPosition(), right->anchoredPosition()) << "\"Left\" is not \"left\"";
    // The wait is 3 s: 2.9 s falls just short of it, and the next 0.2 s reaches 3.1 s and crosses
    // it.
    Run(2.9f);
    EXPECT_EQ(Shows("INTER"), 0) << "still counting down";
    Run(0.2f);
    EXPECT_EQ(Shows("INTER"), 1);
    Run(0.2f);
    EXPECT_FALSE(loading->activeSelf()) << "hidden once displayed";
    EXPECT_TRUE(finished->activeSelf());
    Run(0.6f);
    EXPECT_EQ(wallet->SoftCurrency() - coinsBefore, 7) << "paid once when the interstitial closed";

    ASSERT_TRUE(RunUntil([] { return BLMediation::IsRewardedReady(); }));
    reward->TripleRewardFunc();
    Run(1.0f);
    // The triple comes on top of the first payment: 7 + 3 * 7 = 28 coins in all.
    EXPECT_EQ(wallet->SoftCurrency() - coinsBefore, 7 + 21) << "the triple pays three times the reward";
    EXPECT_FALSE(finished->activeSelf());
}

TEST_F(InterstitialRewardTest, TheTripleIsPaidOncePerInterstitialHoweverOftenItIsPressed) {
    reward->TripleRewardFunc();
    Run(1.0f);
    EXPECT_EQ(Shows("REWARDED"), 0) << "nothing to triple before an interstitial paid";

    ads->ShowInterstitial();
    Run(4.0f);
    ASSERT_EQ(wallet->SoftCurrency() - coinsBefore, 7);
    ASSERT_TRUE(RunUntil([] { return BLMediation::IsRewardedReady(); }));
    sdk.ScriptShow("rv", {false, false, 0.5f});  // closed before its reward
    reward->TripleRewardFunc();
    Run(1.0f);
    EXPECT_EQ(wallet->SoftCurrency() - coinsBefore, 7) << "an unwatched advertisement pays nothing";
    EXPECT_TRUE(finished->activeSelf()) << "and the offer stays";

    sdk.ScriptShow("rv", {false, true, 0.5f});
    ASSERT_TRUE(RunUntil([] { return BLMediation::IsRewardedReady(); }));
    reward->TripleRewardFunc();
    reward->TripleRewardFunc();  // a double press
    Run(1.0f);
    // Another advertisement is loaded before the last press, so a press that shows nothing is
    // refused because the reward was already tripled, not for want of an advertisement.
    ASSERT_TRUE(RunUntil([] { return BLMediation::IsRewardedReady(); }));
    reward->TripleRewardFunc();  // after it paid
    Run(1.0f);
    EXPECT_EQ(wallet->SoftCurrency() - coinsBefore, 7 + 21);
    // One show was closed early and one paid; the double press and the late press add none.
    EXPECT_EQ(Shows("REWARDED"), 2);
}

TEST_F(InterstitialRewardTest, WithTheRewardOffAClosedInterstitialPaysNothing) {
    hub->rc_config()->IS_reward_enabled = false;
    hub->rc_config()->IS_reward_close_button = "left";
    ads->ShowInterstitial();
    EXPECT_FALSE(loading->activeSelf()) << "shown at once, no countdown";
    EXPECT_EQ(Shows("INTER"), 1);
    Run(2.0f);
    EXPECT_FALSE(finished->activeSelf());
    EXPECT_EQ(wallet->SoftCurrency(), coinsBefore);
    // Called directly because no countdown ran here; it applies the close button side from the
    // record.
    reward->setup();
    EXPECT_EQ(closeBtn->anchoredPosition(), left->anchoredPosition());
}

TEST_F(InterstitialRewardTest, LeftShiftAndIStartTheCountdown) {
    // Real keyboard events are shut out, leaving the queued ones to decide the outcome.
    vb::Engine::Module<vb::InputModule>().SetReadSdlEvents(false);
    auto key = [](vb::InputEvent::Type type, vb::KeyCode code) {
        vb::InputEvent e;
        e.type = type;
        e.key = code;
        e.mouse = false;
        vb::Input::QueueEvent(e);
    };
    key(vb::InputEvent::Type::KeyDown, vb::KeyCode::I);
    Run(0.1f);
    EXPECT_FALSE(loading->activeSelf()) << "I alone does nothing";
    key(vb::InputEvent::Type::KeyUp, vb::KeyCode::I);
    key(vb::InputEvent::Type::KeyDown, vb::KeyCode::LeftShift);
    Run(0.1f);
    key(vb::InputEvent::Type::KeyDown, vb::KeyCode::I);
    Run(0.1f);
    EXPECT_TRUE(loading->activeSelf());
    Run(3.5f);
    EXPECT_EQ(Shows("INTER"), 1);
}

// Two countdowns close together share the one waiting panel: the first to end hides it, each asks for
// its own interstitial, and each closed interstitial pays once.
TEST_F(InterstitialRewardTest, TwoCountdownsShareThePanelAndEachClosedInterstitialPaysOnce) {
    // No channel can show: the panel stays for the whole first wait and goes when the first routine ends.
    ads->internetReachability = AdsController::InternetReachability::NotReachable;
    hub->rc_config()->offline_ads_enabled = true;
    vb::LogCapture log;
    reward->ShowInterstitialReward();
    // The half-second offset separates the two routines: they ask at about 3.0 s and 3.5 s.
    Run(0.5f);
    reward->ShowInterstitialReward();
    Run(2.7f);  // 3.2 s: the first has asked
    EXPECT_EQ(log.Count("failed to show interstitial"), 1);
    EXPECT_TRUE(loading->activeSelf());
    Run(1.7f);  // 4.9 s: the second has asked too; the first routine is nearly over
    EXPECT_EQ(log.Count("failed to show interstitial"), 2) << "each countdown asked";
    EXPECT_TRUE(loading->activeSelf());
    Run(0.2f);  // 5.1 s: the first routine has ended, the second has not
    EXPECT_FALSE(loading->activeSelf()) << "the first routine to end hides the shared panel";
    // 6.1 s is past the end of the second routine too, and the panel has not come back.
    Run(1.0f);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_EQ(wallet->SoftCurrency(), coinsBefore) << "nothing shown, nothing paid";

    // Both shown: one payment per closed interstitial.
    ads->internetReachability = AdsController::InternetReachability::ReachableViaLocalAreaNetwork;
    ASSERT_TRUE(RunUntil([] { return BLMediation::IsInterstitialReady(); }));
    reward->ShowInterstitialReward();
    Run(0.2f);
    reward->ShowInterstitialReward();
    Run(3.0f);
    ASSERT_EQ(Shows("INTER"), 1);
    Run(6.0f);
    const int shown = Shows("INTER");
    EXPECT_GE(shown, 1);
    // The second countdown ends close to the first interstitial's showing, so the number shown is
    // not fixed. The payment is tied to it instead: one shown gives 7 coins, two give 14.
    EXPECT_EQ(wallet->SoftCurrency() - coinsBefore, 7 * shown);
}

}  // namespace
}  // namespace Pellow::test
