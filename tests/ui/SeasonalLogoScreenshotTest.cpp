/*
 * Draws the level-complete screen for each shot size with halloween_event at 0 and at 1, and tells
 * the logos apart by the one pixel at the logo's centre. Each round rebuilds the whole fixture, so
 * no state of the earlier screen is left in the picture.
 */
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "liveops/MP_MurrowObject.h"
#include "liveops/Murrow_RC_Vars.h"
#include "tests/support/UiShots.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/screens/LevelCompleteViewModel.h"

namespace Pellow::test {
namespace {

// The level-complete screen with its everyday logo and with the seasonal one, offscreen at both
// portrait sizes; VB_UI_SHOTS_DIR keeps the images.
class SeasonalLogoScreenshotTest : public ScreenFixture {
protected:
    void TearDown() override {
        // The loop calls this method and gtest calls it again at the end; the flag keeps the
        // renderer from being shut down when none was started.
        if (_gl) vb::Renderer::Shutdown();
        _gl = false;
        ScreenFixture::TearDown();
    }
    std::vector<uint8_t> pixels;
    bool _gl = false;
};

TEST_F(SeasonalLogoScreenshotTest, TheLogoIsTheBallOrDuringTheEventThePumpkin) {
    for (auto [w, h] : vb::test::kShotSizes) {
        for (int event : {0, 1}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " halloween_event " + std::to_string(event));
            // gtest has already run SetUp, so each round first ends the one before it. The last
            // round is ended by gtest's own TearDown.
            TearDown();
            SetUp();
            vb::Screen::SetSize(w, h);
            _gl = vb::test::OpenGLRenderer(w, h);
            if (!_gl) GTEST_SKIP() << "no OpenGL (run with SDL_VIDEODRIVER=offscreen)";
            maker.record().halloween_event = event;
            MakeLevel(1, 2, 3, LevelAward::Bronze);
            flips = 2;
            auto* screen = LoadScreen<LevelCompleteViewModel>("LevelCompleteScreen");
            ASSERT_NE(screen, nullptr);
            screen->Show();
            Seconds(2.5f);
            vb::Engine::Step();
            vb::test::CaptureCanvases("level_complete_halloween" + std::to_string(event) + "_" + std::to_string(w) +
                                          "x" + std::to_string(h) + ".png",
                                      pixels);
            ASSERT_TRUE(screen->LogoImage()->gameObject()->activeInHierarchy());
            // The middle of the logo: the ball's dark seam crossing, or the pumpkin's orange between its eyes.
            vb::Vector2 c = screen->LogoImage()->GetComponent<vb::RectTransform>()->worldRect().center();
            // Four bytes to a pixel, in rows of w pixels. With w 1080 and a centre at (540, 1200)
            // the index is (1200 * 1080 + 540) * 4 = 5186160.
            size_t i = (static_cast<size_t>(c.y) * w + static_cast<size_t>(c.x)) * 4;
            vb::Color mid = vb::Color::FromBytes(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
            if (event == 1)
                EXPECT_GT(mid.r, 0.8f);
            else
                EXPECT_LT(mid.r, 0.35f);
        }
    }
}

}  // namespace
}  // namespace Pellow::test
