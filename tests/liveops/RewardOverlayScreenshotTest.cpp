/*
 * Opens the hub from its prefab, checks that the ad router and the reward overlay are wired
 * together, then draws the overlay's waiting and reward panels and samples single pixels. Config
 * values go in before setup(), which carries them into the texts and the close button's place, and
 * a panel must be active before it is captured. Sample points are the same for every screen size,
 * so they are layout units rather than screen pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneFile.h"
#include "engine/input/InputModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "liveops/AdsController.h"
#include "liveops/InterstitialReward.h"
#include "liveops/MP_MurrowObject.h"
#include "liveops/Murrow_RC_Vars.h"
#include "tests/liveops/HubPrefabFixture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/UiShots.h"

namespace Pellow::test {
namespace {

// The interstitial reward's overlay as the hub's prefab lays it out, drawn offscreen at both portrait
// sizes; VB_UI_SHOTS_DIR keeps the images.
class RewardOverlayScreenshotTest : public HubPrefabFixture {
protected:
    // The hub from its prefab on a w x h screen; its overlay.
    InterstitialReward* Open(int w, int h) { return OpenHub(w, h) ? InterstitialReward::Instance() : nullptr; }
};

TEST_F(RewardOverlayScreenshotTest, TheRouterUsesTheHubsOverlayWithBothOrientationsWired) {
    InterstitialReward* reward = Open(540, 960);
    ASSERT_NE(reward, nullptr);
    ASSERT_NE(AdsController::Instance(), nullptr);
    EXPECT_EQ(AdsController::Instance()->ISReward(), reward);
    EXPECT_EQ(AdsController::Instance()->internetReachability, AdsController::InternetReachability::NotReachable)
        << "a desktop build has no reachability to report, which counts as offline";
    const ISRewardObjects& o = reward->obj();
    // The references have different types, so they are cast to plain pointers to share one null
    // check.
    for (const void* p : {static_cast<const void*>(o.loadingAdPanel.get()), static_cast<const void*>(o.finishedAdPanel.get()),
                          static_cast<const void*>(o.coinsISRewardTxt.get()), static_cast<const void*>(o.coinsISRewardTxt2.get()),
                          static_cast<const void*>(o.closeBtn.get()), static_cast<const void*>(o.closeBtnPosRight.get()),
                          static_cast<const void*>(o.closeBtnPosLeft.get()), static_cast<const void*>(o.tripleRewardBtn.get()),
                          static_cast<const void*>(o.closeRewardBtn.get())})
        EXPECT_NE(p, nullptr);
    EXPECT_FALSE(o.loadingAdPanel->activeSelf());
    EXPECT_FALSE(o.finishedAdPanel->activeSelf());
    // The close button closes the reward panel.
    o.finishedAdPanel->SetActive(true);
    // Invoking the click event directly tests the button's listener without any pointer input or
    // hit testing.
    o.closeRewardBtn->onClick.Invoke();
    EXPECT_FALSE(o.finishedAdPanel->activeSelf());
}

TEST_F(RewardOverlayScreenshotTest, ThePanelsAtBothPortraitSizes) {
    for (auto [w, h] : vb::test::kShotSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // Each size needs a newly opened hub, and the fixture is already set up when the loop
        // begins.
        TearDown();
        SetUp();
        InterstitialReward* reward = Open(w, h);
        ASSERT_NE(reward, nullptr);
        // The skip comes after the hub has opened, so a broken prefab still fails on a machine
        // without OpenGL. It leaves the whole test, not just this size.
        if (!_gl) GTEST_SKIP() << "no OpenGL (run with SDL_VIDEODRIVER=offscreen)";
        const ISRewardObjects& o = reward->obj();
        // Both values must be set before setup(): 7 becomes "7 coins" in both panels' texts, and
        // "left" places the close button.
        hub->rc_config()->IS_reward_coins = 7;
        hub->rc_config()->IS_reward_close_button = "left";
        reward->setup();
        o.loadingAdPanel->SetActive(true);
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        Capture("reward_overlay_waiting_" + size + ".png");
        EXPECT_EQ(o.coinsISRewardTxt->text(), "7 coins");
        // This point is 280 units from the middle along y and must be nearly white, while (60,
        // 120) near a corner lies outside the card and must be dark.
        vb::Color card = At(540, 960 + 280);
        EXPECT_GT(card.r, 0.9f) << "the light card in the middle";
        vb::Color veil = At(60, 120);
        EXPECT_LT(veil.r, 0.2f) << "the game dimmed around it";

        // The waiting panel is hidden first so that the second image shows the reward panel alone.
        o.loadingAdPanel->SetActive(false);
        o.finishedAdPanel->SetActive(true);
        Capture("reward_overlay_reward_" + size + ".png");
        EXPECT_EQ(o.coinsISRewardTxt2->text(), "7 coins");
        // The sample point follows the button's own position, 230 units along x, so it moves with
        // the layout. The limit on red rules out the light card, whose red is above 0.9.
        vb::Vector2 triple = Units(o.tripleRewardBtn->GetComponent<vb::RectTransform>());
        vb::Color green = At(triple.x + 230, triple.y);
        EXPECT_GT(green.g, 0.4f) << "the green triple button";
        EXPECT_LT(green.r, 0.3f);
        // "left": the close button sits in the card's left corner.
        EXPECT_LT(Units(o.closeBtn.get()).x, 540.0f);
    }
}

}  // namespace
}  // namespace Pellow::test
