/*
 * Renders three screens through OpenGL at 540 x 960 and checks the colour of chosen pixels, to
 * catch what object state cannot show, such as a wrong tint or a bar that is not filled. Each test
 * builds a level, sets the attempt, shows the screen and captures one frame, and the probes then
 * read from that capture. Positions are given in phone units of 1080 x 1920 and converted on
 * reading. Where no OpenGL renderer opens, the tests skip themselves.
 */
#include <cstdlib>
#include <filesystem>

#include "engine/render/Renderer.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/records/ClientEntityData.h"
#include "gameflow/CampaignService.h"
#include "gameflow/GameController.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/IncentiveTextManager.h"
#include "ui/objectives/BarObjective.h"
#include "ui/objectives/Objective.h"
#include "ui/screens/FailedViewModel.h"
#include "ui/screens/InGameViewModel.h"
#include "ui/screens/LevelCompleteViewModel.h"
#include "ui/screens/LevelProgressBar.h"
#include "ui/screens/ObjectivesBar.h"
#include "tests/support/UiShots.h"

namespace Pellow::test {

// Draws the screens with OpenGL offscreen at half the phone's resolution and probes a few pixels.
// VB_UI_SHOTS_DIR names a folder to keep the images in.
class ScreenScreenshotTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Opened after the base set-up, which sets a phone-sized screen, so that the smaller
        // drawing size is the one in force. The result is kept, because both the tests and
        // TearDown depend on it.
        _gl = vb::test::OpenGLRenderer(kWidth, kHeight);
    }
    void TearDown() override {
        // Shut down only if it was opened, and before the base class takes the engine apart.
        if (_gl) vb::Renderer::Shutdown();
        ScreenFixture::TearDown();
    }
    // The main campaign at the given level, so that captions and numbers read as in play.
    void AtCampaignLevel(int level) {
        _holder.LoadDataFromStorage();
        vb::GameObject* go = vb::GameObject::Create("Game services");
        go->AddComponent<GameController>();
        auto* campaigns = go->AddComponent<CampaignService>();
        campaigns->SetClientEntityData(&_holder);
        campaigns->SetPlayTimeSource([] { return 0; });
        campaigns->Init();
        levels->SetActiveCampaign(ConfigFinder::Instance()->CampaignsConfig()->MainCampaign);
        campaigns->SetActiveCampaignProgress(level);
    }
    // Runs one frame so that the latest changes are drawn, then refills `_pixels`. At reads the
    // most recent capture, so it must come after this call.
    std::string Capture(const std::string& name) {
        vb::Engine::Step();
        return vb::test::CaptureCanvases(name, _pixels);
    }
    // The colour at a point given in phone (1080 x 1920) interface units.
    vb::Color At(vb::Vector2 p) const {
        return vb::test::PixelAtPhoneUnits(_pixels, kWidth, kHeight, p.x, p.y);
    }
    // Rectangles are measured in the drawing's pixels here, half the phone's, so both axes are
    // doubled: a centre at 270 becomes 540.
    vb::Vector2 CentreUnits(vb::Component* c) const {
        vb::Vector2 px = c->GetComponent<vb::RectTransform>()->worldRect().center();
        return {px.x * 1080.0f / kWidth, px.y * 1920.0f / kHeight};
    }

    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;
    bool _gl = false;
    // A member and not a local, because the campaign service keeps a pointer to it after
    // AtCampaignLevel returns.
    ClientEntityData _holder;
    std::vector<uint8_t> _pixels;
};

TEST_F(ScreenScreenshotTest, InLevelDisplay) {
    if (!_gl) GTEST_SKIP() << "no OpenGL (run with SDL_VIDEODRIVER=offscreen)";
    MakeLevel(1, 2, 3, LevelAward::Silver);
    AtCampaignLevel(4);
    auto* screen = LoadScreen<InGameViewModel>("InGameScreen");
    screen->Show();
    // Two flips reach the thresholds 1 and 2 but not 3. UpdateObjectives reads the number through
    // the attempt source, so it has to be set before that call.
    flips = 2;
    screen->ObjectivesBar()->UpdateObjectives();
    screen->ProgressBar()->SetProgress(0.6f);
    ui->IncentiveTextManager()->ShowTextIncentive("+2 flips");
    Seconds(0.5f);
    Capture("in_level.png");
    EXPECT_EQ(screen->LevelText()->text(), "Level 4");
    // Bronze and silver ticked green, gold still showing its number on its medal.
    vb::Color silverTick = At(CentreUnits(screen->ObjectivesBar()->Entry(1)) + vb::Vector2(-25, 0));
    EXPECT_GT(silverTick.g, 0.6f);
    EXPECT_LT(silverTick.r, 0.4f);
    vb::Color gold = At(CentreUnits(screen->ObjectivesBar()->Entry(2)) + vb::Vector2(-28, 0));
    EXPECT_GT(gold.r, 0.85f);
    EXPECT_GT(gold.g, 0.65f);
}

TEST_F(ScreenScreenshotTest, LevelCompleteScreen) {
    if (!_gl) GTEST_SKIP() << "no OpenGL (run with SDL_VIDEODRIVER=offscreen)";
    MakeLevel(1, 2, 3, LevelAward::Silver, "Dunk without touching the rim");
    flips = 2;
    auto* screen = LoadScreen<LevelCompleteViewModel>("LevelCompleteScreen");
    screen->Show();
    // Gives the complete panel time to appear and the bar time to fill before the picture is
    // taken.
    Seconds(2.5f);
    Capture("level_complete.png");
    EXPECT_TRUE(screen->CompletePanel()->gameObject()->activeSelf());
    // The bar is filled up to the silver medal and empty beyond it, towards gold.
    vb::Vector2 bar = CentreUnits(screen->Display(0)) + vb::Vector2(150, 0);
    vb::Color filled = At(bar);
    EXPECT_GT(filled.r, 0.9f);
    EXPECT_GT(filled.g, 0.4f);
    EXPECT_LT(filled.b, 0.3f);
    vb::Color empty = At(CentreUnits(screen->Display(1)) + vb::Vector2(150, 0));
    EXPECT_LT(empty.r, 0.5f);
    // Continue is tinted unlocked (green).
    vb::Color cont = At(CentreUnits(screen->ContinueButton()) + vb::Vector2(-250, 0));
    EXPECT_GT(cont.g, 0.6f);
    EXPECT_LT(cont.r, 0.4f);
}

TEST_F(ScreenScreenshotTest, FailedScreen) {
    if (!_gl) GTEST_SKIP() << "no OpenGL (run with SDL_VIDEODRIVER=offscreen)";
    MakeLevel(1, 2, 3, LevelAward::Silver);
    // Stored before the screen is loaded, so that a best result already exists when it shows.
    StoreBest(1);
    auto* screen = LoadScreen<FailedViewModel>("FailedScreen");
    screen->Show();
    // Captured after a single frame, with no wait, so the buttons must have their colours from the
    // start.
    Capture("failed.png");
    vb::Color retry = At(CentreUnits(screen->RetryButton()) + vb::Vector2(-250, 0));
    EXPECT_GT(retry.r, 0.9f);
    EXPECT_GT(retry.g, 0.4f);
    vb::Color skip = At(CentreUnits(screen->SkipButton()) + vb::Vector2(-250, 0));
    // Blue together with some red separates the skip button from the orange retry button probed
    // above.
    EXPECT_GT(skip.b, 0.5f);
    EXPECT_GT(skip.r, 0.4f);
}

}  // namespace Pellow::test
