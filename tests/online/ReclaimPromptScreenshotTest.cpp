#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/online/SocialFixture.h"
#include "tests/support/UiShots.h"

namespace Pellow::test {
namespace {

// The question before another account is taken over, drawn offscreen at the two phone sizes.
// VB_UI_SHOTS_DIR names a folder to keep the images in.
class ReclaimPromptScreenshotTest : public SocialFixture {};

TEST_F(ReclaimPromptScreenshotTest, TheQuestionOffersBothAnswers) {
    bool cancelled = false;
    AskToReclaimAccount([] {}, [&] { cancelled = true; });
    Seconds(1.0f);
    ASSERT_TRUE(Popup().gameObject()->activeInHierarchy());
    EXPECT_EQ(Popup().Body()->text(), vb::Localization::Get("reclaim-account-body"));
    EXPECT_TRUE(Popup().OKButton()->gameObject()->activeInHierarchy());
    EXPECT_TRUE(Popup().CancelButton()->gameObject()->activeInHierarchy()) << "the player can say no";
    for (auto [w, h] : vb::test::kShotSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        if (!vb::test::OpenGLRenderer(w, h)) GTEST_SKIP() << "no OpenGL (run with SDL_VIDEODRIVER=offscreen)";
        vb::Engine::Step();
        std::vector<uint8_t> pixels;
        vb::test::CaptureCanvases("reclaim_prompt_" + std::to_string(w) + "x" + std::to_string(h) + ".png", pixels);
        // The popup's left margin, level with its text, is the dialog's dark blue.
        const vb::Color margin = vb::test::PixelAtPhoneUnits(pixels, w, h, 150.0f, 1000.0f, true);
        EXPECT_GT(margin.b, margin.r + 0.1f) << "the dialog is drawn";
        EXPECT_LT(margin.g, 0.5f);
        vb::Renderer::Shutdown();
    }
    Popup().OnClosePressed();
    EXPECT_TRUE(cancelled) << "closing the question is a no";
}

}  // namespace
}  // namespace Pellow::test
