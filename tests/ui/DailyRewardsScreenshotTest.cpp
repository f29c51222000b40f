#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/UiShots.h"
#include "tests/ui/DailyRewardsScreensFixture.h"

namespace Pellow::test {
namespace {

// The daily-rewards popup drawn with OpenGL offscreen at two phone sizes while its streak counts up;
// a few pixels are probed. VB_UI_SHOTS_DIR names a folder to keep the images in.
class DailyRewardsScreenshotTest : public DailyRewardsScreensFixture {
protected:
    void Shots(const std::string& name, const std::function<void()>& check) {
        for (auto [w, h] : vb::test::kShotSizes) {
            if (!vb::test::OpenGLRenderer(w, h)) GTEST_SKIP() << "no OpenGL (run with SDL_VIDEODRIVER=offscreen)";
            vb::Engine::Step();
            vb::test::CaptureCanvases(name + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png", _pixels);
            _w = w;
            _h = h;
            check();
            vb::Renderer::Shutdown();
        }
    }
    vb::Color At(vb::Vector2 p) const { return vb::test::PixelAtPhoneUnits(_pixels, _w, _h, p.x, p.y); }
    vb::Vector2 Units(vb::Component* c) const {
        vb::Vector2 px = c->GetComponent<vb::RectTransform>()->worldRect().center();
        return {px.x * 1080.0f / vb::Screen::width(), px.y * 1920.0f / vb::Screen::height()};
    }

private:
    std::vector<uint8_t> _pixels;
    int _w = 0, _h = 0;
};

TEST_F(DailyRewardsScreenshotTest, TheStreakCountingUp) {
    Event().Days[0].Claimed = true;
    service->SetDayStreak(5);
    service->ShowDailyRewards();
    // The count-up is at its third tile: day 1 claimed, days 2 and 3 claimable, the rest still to come.
    Seconds(DailyRewardsViewModel::cSlideDelaySeconds + DailyRewardsViewModel::cSlideSeconds + 1.0f);
    ASSERT_TRUE(popup->CountingUp());
    ASSERT_EQ(popup->DayStreakNumber()->text(), "3");
    Shots("daily_rewards_count_up", [&] {
        // A claimable tile shows its green background beside the icon.
        vb::Color claimable = At(Units(Tile(1)) + vb::Vector2(-90, -90));
        EXPECT_GT(claimable.g, 0.6f);
        EXPECT_LT(claimable.r, 0.4f);
        // A tile still to come keeps the plain tile colour (dark blue).
        vb::Color waiting = At(Units(Tile(6)) + vb::Vector2(-90, -90));
        EXPECT_GT(waiting.b, waiting.g);
        EXPECT_LT(waiting.g, 0.4f);
        // The path from day 1 to day 2 is walked (orange); the one after day 5 is not.
        vb::Color walked = At(Units(Tile(0)->NextRewardPath()));
        EXPECT_GT(walked.r, 0.8f);
        EXPECT_GT(walked.r, walked.b);
        vb::Color ahead = At(Units(Tile(6)->NextRewardPath()));
        EXPECT_LT(ahead.r, 0.4f);
        // The tutorial's grey-out and the scrim darken the screen's corner.
        vb::Color corner = At({30, 30});
        EXPECT_LT(corner.r + corner.g + corner.b, 0.4f);
    });
}

// The first count-up with its tutorial: the grey-out dims the popup but the tiles and the close
// button, which stays pressable above it.
TEST_F(DailyRewardsScreenshotTest, TheTutorialWithTheCloseButtonAboveItsGreyOut) {
    Connect();
    OpenAndCountUp(1);
    Seconds(1.0f);
    ASSERT_TRUE(popup->TutorialActive());
    vb::Button* close = nullptr;
    for (vb::Button* b : popup->gameObject()->GetComponentsInChildren<vb::Button>(true))
        if (b->gameObject()->name() == "CloseButton") close = b;
    ASSERT_NE(close, nullptr);
    Shots("daily_rewards_tutorial", [&] {
        // The close button keeps its blue (#2B3A6B); under the grey-out it would be near black.
        vb::Color button = At(Units(close) + vb::Vector2(-40, -40));
        EXPECT_GT(button.b, 0.3f);
        // The day-streak label beside it is dimmed.
        vb::Color corner = At({30, 30});
        EXPECT_LT(corner.r + corner.g + corner.b, 0.4f);
    });
}

}  // namespace
}  // namespace Pellow::test
