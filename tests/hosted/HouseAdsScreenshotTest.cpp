/*
 * Draws placeholder ads offscreen at each size in kShotSizes and probes single pixels for the
 * card, the dark cover, the close button and the banner strip. A test loads an ad, steps the
 * engine and shows it; Capture then steps once more and fills the pixel buffer that At reads, so
 * At is meaningful only after Capture. Without an OpenGL renderer the tests are skipped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "hosted/HouseAdView.h"
#include "hosted/HouseMediationSdk.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/UiShots.h"

namespace vb::hosted::test {
namespace {

// The house network's placeholders drawn offscreen at the two portrait sizes; VB_UI_SHOTS_DIR keeps
// the images.
class HouseAdsScreenshotTest : public vb::test::EngineFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Keeps real window and mouse events from reaching the ads during the test.
        Engine::Module<InputModule>().SetReadSdlEvents(false);
        auto [w, h] = GetParam();
        Screen::SetSize(w, h);
        _gl = vb::test::OpenGLRenderer(w, h);
    }
    void TearDown() override {
        if (_gl) Renderer::Shutdown();
        Screen::Reset();
        EngineFixture::TearDown();
    }
    std::string Name(const std::string& what) const {
        return "house-" + what + "-" + std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second) + ".png";
    }
    void Capture(const std::string& what) {
        // The banner test shows its ad right before capturing, so this step is the only frame it
        // gets to appear in.
        Engine::Step();
        vb::test::CaptureCanvases(Name(what), _pixels);
    }
    // The colour at a fraction of the frame (x right, y down from the top).
    Color At(float fx, float fy) const {
        auto [w, h] = GetParam();
        // The helper takes positions on a 1080 by 1920 screen, so the fractions are scaled to that
        // whatever the real size: (0.5, 0.45) becomes (540, 864).
        return vb::test::PixelAtPhoneUnits(_pixels, w, h, fx * 1080.0f, fy * 1920.0f, true);
    }
    bool _gl = false;
    std::vector<uint8_t> _pixels;
};

TEST_P(HouseAdsScreenshotTest, FullScreenPlaceholdersCoverTheGameWithACardAndACloseButton) {
    if (!_gl) GTEST_SKIP() << "no offscreen OpenGL here";
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
        HouseMediationSdk sdk;
        sdk.LoadAd(format, "ad");
        // The step between loading and showing gives the load a frame to complete.
        Engine::Step();
        sdk.ShowAd(format, "ad", "level_end");
        Engine::StepFrames(60);
        Capture(format == AdFormat::Rewarded ? "rewarded" : "interstitial");
        // One channel is enough for each probe: red is high in the yellow card and low in the
        // cover, and green is high in the white button.
        EXPECT_GT(At(0.5f, 0.45f).r, 0.9f) << "the yellow card in the middle";
        EXPECT_LT(At(0.05f, 0.9f).r, 0.2f) << "the dark cover";
        EXPECT_GT(At(0.94f, 0.03f).g, 0.85f) << "the white close button at the top right";
        sdk.OpenAd()->Close();
        Engine::Step();
    }
}

TEST_P(HouseAdsScreenshotTest, TheBannerIsAStripAlongTheBottom) {
    if (!_gl) GTEST_SKIP() << "no offscreen OpenGL here";
    HouseMediationSdk sdk;
    sdk.CreateBanner(AdFormat::Banner, "bn", 7);
    sdk.LoadAd(AdFormat::Banner, "bn");
    Engine::Step();
    sdk.ShowBanner(AdFormat::Banner, "bn");
    Capture("banner");
    // 50 of the screen's 360 units wide: a strip 50/360 of the width high.
    float strip = 50.0f / 360.0f * GetParam().first / GetParam().second;
    // At 1080x1920 the strip is 150 pixels, about 0.078 of the height. The probes then sit at
    // about 0.961, the middle of the strip, and 0.898, just above it.
    EXPECT_GT(At(0.5f, 1.0f - strip * 0.5f).r, 0.9f) << "inside the strip";
    EXPECT_LT(At(0.5f, 1.0f - strip * 1.3f).r, 0.3f) << "nothing above it";
}

INSTANTIATE_TEST_SUITE_P(Sizes, HouseAdsScreenshotTest, ::testing::ValuesIn(vb::test::kShotSizes));

}  // namespace
}  // namespace vb::hosted::test
