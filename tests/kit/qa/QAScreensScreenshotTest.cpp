/*
 * Draws the QA console through an offscreen renderer and judges each image by the colour of a few
 * points, not by a stored reference picture. Each test runs once per phone size. SetUp makes the
 * renderer and notes in _gl whether that worked; a test then brings the console into a state,
 * steps frames, calls Capture to fill _pixels and samples them with At. At therefore means nothing
 * until Capture has run in the same test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/input/InputModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "kit/core/qa/BLQAModeFloatingMenu.h"
#include "kit/core/qa/BLQAPasskeyScreen.h"
#include "kit/qa/BLQAManualConfigScreen.h"
#include "kit/qa/BLQAModeGroupedRCVariablesView.h"
#include "kit/qa/BLQAModeRCVariableView.h"
#include "kit/ui/UIDrag.h"
#include "tests/kit/qa/QAFixture.h"
#include "tests/kit/qa/QAFixtureLists.h"
#include "tests/support/UiShots.h"

namespace Brightloop::test {
namespace {

struct Size {
    int width, height;
};

// The QA console drawn offscreen at two phone sizes; VB_UI_SHOTS_DIR keeps the images.
class QAScreensScreenshotTest : public QAFixture, public ::testing::WithParamInterface<Size> {
protected:
    // With SDL events off, real mouse or touch input cannot disturb a run, and a test hands its
    // pointer events straight to the UI. The base fixture is set up first and torn down last.
    void SetUp() override {
        QAFixture::SetUp();
        vb::Engine::Module<vb::InputModule>().SetReadSdlEvents(false);
        vb::Screen::SetSize(GetParam().width, GetParam().height);
        _gl = vb::test::OpenGLRenderer(GetParam().width, GetParam().height);
    }
    void TearDown() override {
        if (_gl) vb::Renderer::Shutdown();
        vb::Screen::Reset();
        QAFixture::TearDown();
    }
    // Steps one more frame so that the image shows the latest changes. The size is part of the
    // file name, as in qa-passkey-540x960.png, so the two runs of a test do not overwrite each
    // other.
    void Capture(const std::string& name) {
        vb::Engine::Step();
        vb::test::CaptureCanvases(
            name + "-" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + ".png", _pixels);
    }
    // The colour at a point in phone units (1080 x 1920, y down from the top).
    vb::Color At(float x, float y) const {
        // Phone units let one set of points serve both sizes: (540, 960) is the middle of the
        // screen, pixel (270, 480) at 540x960 and (360, 640) at 720x1280.
        return vb::test::PixelAtPhoneUnits(_pixels, GetParam().width, GetParam().height, x, y, true);
    }
    bool _gl = false;
    std::vector<uint8_t> _pixels;
};

TEST_P(QAScreensScreenshotTest, PasskeyScreenMasked) {
    if (!_gl) GTEST_SKIP() << "no offscreen OpenGL here";
    BLQAModeConsole* console = MakeConsole();
    ASSERT_NE(console, nullptr);
    console->passkeyScreen->keyField->SetText("tester-key-7");
    console->passkeyScreen->errorText->SetText("HTTP 401");
    vb::Engine::StepFrames(2);
    // The mask keeps the length: the key has 12 characters and so has the row of stars.
    EXPECT_EQ(console->passkeyScreen->keyField->textComponent()->text(), "************");
    Capture("qa-passkey");
    // The checks compare channels instead of exact colours, so a small change of shade or blending
    // does not fail them. The button is sampled 150 units below the middle of the screen.
    vb::Color title = At(540, 60), submit = At(300, 960 + 150);
    EXPECT_GT(title.b, 0.2f) << "the title bar";
    EXPECT_GT(submit.b, submit.r + 0.3f) << "the blue verify button";
}

TEST_P(QAScreensScreenshotTest, ConfigurationScreenFromFixtureLists) {
    if (!_gl) GTEST_SKIP() << "no offscreen OpenGL here";
    // Lists, mode and enabled ids are all stored before the console is made, so they are in place
    // whenever it loads them.
    Write(BLQAModePersistenceClient::ALL_VARIABLES_FILE, kScreenFullList);
    Write(BLQAModePersistenceClient::LIVE_VARIABLES_FILE, kScreenLiveList);
    BLQAModePersistenceClient::SaveQAMode(BLQAMode::manual);
    Write(BLQAModePersistenceClient::ENABLED_IDS_FILE, R"(["ab-speed-a","cfg-ads"])");
    BLQAModeConsole* console = MakeConsole();
    console->OnPasskeySucceeded();
    console->OnReturnHome();
    vb::Engine::StepFrames(2);
    BLQAManualConfigScreen* screen = console->manualConfigScreen.get();
    // One row unfolded to show its parameters.
    screen->abTestViews()[1]->itemViews()[0]->ToggleFoldout();
    // These frames come after the foldout is toggled, so the image shows the row unfolded.
    vb::Engine::StepFrames(16);
    Capture("qa-configuration");
    // The count comes from the two ids written to the enabled ids file above.
    EXPECT_EQ(screen->selectionCountText->text(), "2 selected");
    vb::Color live = At(540 + 40 - 80, 95), header = At(900, 190 + 24 + 55);
    EXPECT_GT(live.g, live.r + 0.2f) << "the green live button";
    EXPECT_GT(header.b, header.r + 0.3f) << "the blue head of the A/B section";
}

TEST_P(QAScreensScreenshotTest, FloatingMenuExpanded) {
    if (!_gl) GTEST_SKIP() << "no offscreen OpenGL here";
    BLQAModeConsole* console = MakeConsole();
    console->OnConfigurationCancelled();
    vb::Engine::StepFrames(2);
    // One unmoved event serves as both press and release, which makes it a tap on the handle and
    // not a drag.
    vb::PointerEventData tap;
    console->floatingMenu->expandCollapseHandle->OnPointerDown(tap);
    console->floatingMenu->expandCollapseHandle->OnPointerUp(tap);
    vb::Engine::StepFrames(16);
    Capture("qa-floating-menu");
    // Both points lie at height 960, the menu's at x 955 and the other at x 300. Summing the
    // channels tests for any drawing at all, whatever its hue.
    vb::Color menu = At(1080 - 40 - 85, 260 + 700), outside = At(300, 960);
    EXPECT_GT(menu.r + menu.g + menu.b, 0.2f) << "a row of the menu, low on the screen once expanded";
    EXPECT_LT(outside.r + outside.g + outside.b, 0.1f) << "nothing but the menu is drawn";
}

// The generator gives readable test names such as 540x960 in place of a bare index. gtest requires
// these names to be unique and free of characters such as dashes.
INSTANTIATE_TEST_SUITE_P(PhoneSizes, QAScreensScreenshotTest, ::testing::Values(Size{540, 960}, Size{720, 1280}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace Brightloop::test
