/*
 * Instantiates the kit's popup and console prefabs, draws them offscreen and checks a few pixel
 * colours in the result. Each test brings its screen into the wanted state by hand, calls Capture,
 * which steps a frame and fills the pixel buffer, and then reads points through At. Where no
 * OpenGL renderer can be opened, the tests skip themselves. The checks use wide colour limits, so
 * small changes in layout or blending do not fail them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/SceneFile.h"
#include "engine/input/InputModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "kit/core/popups/BLDebugConsole.h"
#include "kit/core/popups/BLDebugConsoleBuilder.h"
#include "kit/core/popups/BLNoInternetPopup.h"
#include "kit/core/popups/BLUpdatePopup.h"
#include "tests/kit/core/KitFixture.h"
#include "tests/support/UiShots.h"

namespace Brightloop::test {
namespace {

// The kit's screens drawn offscreen at half the phone's resolution; VB_UI_SHOTS_DIR keeps the images.
class KitScreensScreenshotTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // Real window events are ignored, so a mouse or keyboard on the machine running the tests
        // cannot change what is drawn.
        vb::Engine::Module<vb::InputModule>().SetReadSdlEvents(false);
        vb::Screen::SetSize(kWidth, kHeight);
        // The result decides whether the tests run at all, and it also tells TearDown whether
        // there is a renderer to shut down.
        _gl = vb::test::OpenGLRenderer(kWidth, kHeight);
    }
    void TearDown() override {
        // The renderer goes first, while the engine is still up, and the screen size is reset so
        // later tests do not inherit it.
        if (_gl) vb::Renderer::Shutdown();
        vb::Screen::Reset();
        KitFixture::TearDown();
    }
    void Capture(const std::string& name) {
        // A frame runs before the drawing, so objects activated just before the call have been
        // updated by the time they are captured.
        vb::Engine::Step();
        vb::test::CaptureCanvases(name, _pixels);
    }
    // The colour at a point in phone units (1080 x 1920, y down from the top; pixel rows go up).
    vb::Color At(float x, float y) const {
        // Phone units are twice the image's pixels, so the point (540, 700) lies in column 270,
        // 350 rows below the top edge.
        return vb::test::PixelAtPhoneUnits(_pixels, kWidth, kHeight, x, y, true);
    }
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;
    bool _gl = false;
    std::vector<uint8_t> _pixels;
};

TEST_F(KitScreensScreenshotTest, NoInternetPopup) {
    if (!_gl) GTEST_SKIP() << "no offscreen OpenGL here";
    vb::GameObject* go = vb::SceneFile::InstantiatePrefab("BLNoInternetPopup");
    ASSERT_NE(go, nullptr);
    auto* popup = go->GetComponent<BLNoInternetPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->popUp);
    ASSERT_TRUE(popup->TryConnectionButton);
    // The panel is shown directly, without waiting for a failed connectivity check, so the picture
    // does not depend on the network.
    popup->popUp->SetActive(true);
    Capture("kit-no-internet.png");
    // One point lies in the middle of the width and the other near the top left corner, so the
    // pair tells the panel from its surroundings.
    vb::Color panel = At(540, 700), cover = At(60, 100);
    EXPECT_GT(panel.r, 0.9f) << "the light panel in the middle";
    EXPECT_LT(cover.r, 0.2f) << "the dark cover around it";
}

TEST_F(KitScreensScreenshotTest, UpdatePopup) {
    if (!_gl) GTEST_SKIP() << "no offscreen OpenGL here";
    vb::GameObject* go = vb::SceneFile::InstantiatePrefab("BLUpdatePopup");
    ASSERT_NE(go, nullptr);
    auto* popup = go->GetComponent<BLUpdatePopup>();
    ASSERT_TRUE(popup && popup->popUp && popup->UpdateAppButton && popup->CloseButton);
    popup->popUp->SetActive(true);
    // The close button is switched on explicitly, because its visibility otherwise follows a
    // remote value.
    popup->CloseButton->gameObject()->SetActive(true);
    Capture("kit-update.png");
    // The point is 90 units below the centre of the screen and well left of it, so it samples the
    // button's own colour and not the letters.
    vb::Color store = At(300, 960 + 90);  // beside the label
    EXPECT_GT(store.g, 0.6f) << "the green update button";
    EXPECT_LT(store.r, 0.4f);
}

TEST_F(KitScreensScreenshotTest, DebugConsole) {
    if (!_gl) GTEST_SKIP() << "no offscreen OpenGL here";
    vb::GameObject* go = vb::SceneFile::InstantiatePrefab("BLDebugConsole");
    ASSERT_NE(go, nullptr);
    auto* builder = go->GetComponent<BLDebugConsoleBuilder>();
    ASSERT_TRUE(builder && builder->console);
    // The debug menu is opened before the three lines are logged, so the console is there to
    // receive them.
    builder->ToggleDebugMenu();
    vb::Log::Info("Kit ready");
    vb::Log::Warning("Slow network");
    vb::Log::Error("Request failed");
    vb::Engine::StepFrames(2);
    EXPECT_NE(builder->console->_text->text().find("<color=red>Request failed</color>"), std::string::npos);
    Capture("kit-console.png");
    vb::Color back = At(540, 1500);
    // The limit applies to the sum of three channels, an average of 0.2 each, so a dark tint of
    // any hue passes.
    EXPECT_LT(back.r + back.g + back.b, 0.6f) << "the dark log window";
}

}  // namespace
}  // namespace Brightloop::test
