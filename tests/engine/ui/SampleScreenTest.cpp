/*
 * Loads the SampleScreen prefab through SceneFile and tests it from outside, finding its parts by
 * path below the root. One test taps controls and reads their state. The other draws a frame with
 * OpenGL and counts pixel colours inside the title's box. Both step the engine once after loading,
 * because the taps and pixel lookups take their positions from laid-out world rectangles.
 */
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRenderer.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace vb;
using namespace vb::test;

namespace {

// Gives screen pixels with y up, the units Tap takes; the object needs a RectTransform that has
// already been laid out.
Vector2 CentreOf(GameObject* go) { return go->GetComponent<RectTransform>()->worldRect().center(); }

}  // namespace

using SampleScreenTest = UiFixture;

TEST_F(SampleScreenTest, LoadsAndItsControlsWork) {
    // Created before the prefab is loaded, so that errors and warnings logged while loading are
    // counted.
    LogCapture log;
    GameObject* screen = SceneFile::InstantiatePrefab("SampleScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
    Engine::Step();

    auto* play = screen->transform()->Find("PlayButton")->GetComponent<Button>();
    auto* toggle = screen->transform()->Find("SoundToggle")->GetComponent<Toggle>();
    auto* slider = screen->transform()->Find("VolumeSlider")->GetComponent<Slider>();
    ASSERT_TRUE(play && toggle && slider);
    int clicks = 0;
    play->onClick.AddListener([&] { ++clicks; });
    Tap(CentreOf(play->gameObject()));
    EXPECT_EQ(clicks, 1);
    // The prefab starts with the toggle on, so a single tap must turn it off and disable its
    // graphic.
    EXPECT_TRUE(toggle->isOn());
    Tap(CentreOf(toggle->gameObject()));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(toggle->graphic()->enabled());
    EXPECT_FLOAT_EQ(slider->value(), 0.6f);
    // The slide area, not the slider's whole rectangle, maps to the value: a tap a quarter of the
    // way along it gives 0.25.
    Rect bar = screen->transform()->Find("VolumeSlider/HandleSlideArea")->GetComponent<RectTransform>()->worldRect();
    Tap({bar.x + bar.width * 0.25f, bar.center().y});
    EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
    // The title fits its box at the size best fit chose.
    auto* title = screen->transform()->Find("Title")->GetComponent<Text>();
    EXPECT_EQ(title->VisibleLayout().lines.size(), 1u);
}

// Draws the screen with OpenGL (offscreen) and checks that text came out: the title's box holds both
// the background and bright letter pixels. VB_SAMPLE_SCREEN_PNG names a file to keep the image in.
TEST_F(SampleScreenTest, RendersOffscreenWithLegibleText) {
    RendererOptions options;
    options.backend = BackendKind::OpenGL;
    options.width = 720;
    options.height = 1280;
    if (!Renderer::Initialize(options)) GTEST_SKIP() << "no OpenGL (run with SDL_VIDEODRIVER=offscreen)";
    GameObject* screen = SceneFile::InstantiatePrefab("SampleScreen");
    ASSERT_NE(screen, nullptr);
    Engine::Step();
    // Emptied first so that the count below holds only the quads DrawCanvases adds.
    SpriteBatch::Overlay().Clear();
    UIRenderer::DrawCanvases();
    EXPECT_GT(SpriteBatch::Overlay().quadCount(), 50u);
    const char* keep = std::getenv("VB_SAMPLE_SCREEN_PNG");
    // An unset or empty variable both fall back to the temporary directory.
    std::string path = keep && *keep ? keep : ::testing::TempDir() + "sample_screen.png";
    ASSERT_TRUE(Renderer::CaptureToPng(path));

    std::vector<uint8_t> px;
    ASSERT_TRUE(Renderer::ReadScreenPixels(px));
    // Rows are 720 pixels of four bytes, so x = 10, y = 2 starts at byte (2 * 720 + 10) * 4 =
    // 5800. The y of a world rectangle is used as the row unchanged, which makes row 0 the bottom
    // one.
    auto pixel = [&](int x, int y) {
        size_t i = (static_cast<size_t>(y) * 720 + static_cast<size_t>(x)) * 4;
        return Color::FromBytes(px[i], px[i + 1], px[i + 2], px[i + 3]);
    };
    Rect title = screen->transform()->Find("Title")->GetComponent<RectTransform>()->worldRect();
    int bright = 0, dark = 0, orange = 0;
    for (int y = static_cast<int>(title.yMin()); y < static_cast<int>(title.yMax()); ++y)
        for (int x = static_cast<int>(title.xMin()); x < static_cast<int>(title.xMax()); ++x) {
            Color c = pixel(x, y);
            // Each pixel counts at most once, and blended pixels at letter edges may match none of
            // the three.
            if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++bright;
            else if (c.r > 0.9f && c.g > 0.5f && c.g < 0.75f && c.b < 0.2f) ++orange;
            else if (c.b > c.r && c.r < 0.2f) ++dark;
        }
    EXPECT_GT(bright, 500) << "white letters of the title";
    EXPECT_GT(orange, 500) << "the coloured half of the title";
    EXPECT_GT(dark, bright) << "background between the letters";
    // The play button is its blue away from its label.
    Rect playRect = screen->transform()->Find("PlayButton")->GetComponent<RectTransform>()->worldRect();
    // Ten pixels in from the left edge, at half height; 0x29 / 255 is about 0.16.
    Color button = pixel(static_cast<int>(playRect.xMin() + 10), static_cast<int>(playRect.center().y));
    EXPECT_NEAR(button.r, 0x29 / 255.0f, 0.02f);
    EXPECT_NEAR(button.b, 1.0f, 0.02f);
    Renderer::Shutdown();
}
