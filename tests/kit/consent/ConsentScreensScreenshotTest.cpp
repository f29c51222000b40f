/*
 * Draws the two consent popups offscreen and checks them by the colour of a few chosen points.
 * Show creates a popup from its prefab and opens it, a frame step lets it settle, CaptureCanvases
 * fills the shared pixel buffer, and At reads from whatever was captured last. Each size runs
 * through four captures: the agree page, its choices page, the forced choice with nothing ticked,
 * and the same with all ticked.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneFile.h"
#include "engine/input/InputModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "kit/consent/BLGdprDisplaySimpleWithSettings.h"
#include "tests/kit/core/KitFixture.h"
#include "tests/support/UiShots.h"

namespace Brightloop::test {
namespace {

// The two consent popups drawn offscreen at both portrait sizes; VB_UI_SHOTS_DIR keeps the images.
class ConsentScreensScreenshotTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // With automatic answers off the popups stay open to be drawn; TearDown clears the setting
        // again, since it is static and would carry over into other tests.
        BLGDPRDisplayAbstract::SetAutoAnswer(false);
        vb::Engine::Module<vb::InputModule>().SetReadSdlEvents(false);
        vb::Localization::Load(std::string(VB_SOURCE_DATA_DIR) + "/localization");
    }
    void TearDown() override {
        BLGDPRDisplayAbstract::SetAutoAnswer(std::nullopt);
        vb::Localization::Reset();
        vb::Screen::Reset();
        KitFixture::TearDown();
    }
    // Gives null when the prefab cannot be made or has no such component, which the callers assert
    // on before using the result.
    template <class T> T* Show(const char* prefab) {
        vb::GameObject* go = vb::SceneFile::InstantiatePrefab(prefab);
        T* design = go ? go->GetComponent<T>() : nullptr;
        if (design) design->ShowGDPR();
        return design;
    }
    vb::Color At(int w, int h, float x, float y) const { return vb::test::PixelAtPhoneUnits(_pixels, w, h, x, y, true); }
    std::vector<uint8_t> _pixels;
};

TEST_F(ConsentScreensScreenshotTest, BothDesignsAtBothSizes) {
    for (auto [w, h] : vb::test::kShotSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        vb::Screen::SetSize(w, h);
        if (!vb::test::OpenGLRenderer(w, h)) GTEST_SKIP() << "no offscreen OpenGL here";
        std::string size = std::to_string(w) + "x" + std::to_string(h);
        auto* agree = Show<BLGdprDisplaySimpleWithSettings>("BLGdprDisplaySimpleWithSettings");
        ASSERT_NE(agree, nullptr);
        vb::Engine::Step();
        vb::test::CaptureCanvases("consent-agree-" + size + ".png", _pixels);
        // Here y grows downward and 960 is the middle, so 960 + 220 = 1180 lies below it. The
        // points do not change with the screen size; At is given w and h to place them.
        vb::Color button = At(w, h, 300, 960 + 220), panel = At(w, h, 540, 500), cover = At(w, h, 40, 60);
        EXPECT_GT(button.g, 0.6f) << "the green Agree button below the middle";
        EXPECT_LT(button.r, 0.4f);
        EXPECT_GT(panel.r, 0.9f) << "the light panel";
        EXPECT_LT(cover.r, 0.2f) << "the dark cover";
        agree->SettingsButton->Press();
        vb::Engine::Step();
        vb::test::CaptureCanvases("consent-choices-" + size + ".png", _pixels);
        // The tick box is sampled at x = 540 - 380 + 60 = 220 and y = 960 - 250 = 710.
        vb::Color box = At(w, h, 540 - 380 + 60, 960 - 250);
        EXPECT_LT(box.r, 0.4f) << "the first choice is ticked (green)";
        EXPECT_GT(box.g, 0.6f);
        // The first popup is destroyed before the second opens, so that it does not cover the next
        // capture.
        vb::Destroy(agree->gameObject());
        auto* force = Show<BLGdprDisplaySimple>("BLGdprDisplaySimple");
        ASSERT_NE(force, nullptr);
        vb::Engine::StepFrames(12);  // the confirm button's tint settles
        vb::test::CaptureCanvases("consent-force-" + size + ".png", _pixels);
        vb::Color unticked = At(w, h, 540 - 380 + 60, 960 - 100);
        EXPECT_GT(unticked.r, 0.7f) << "the pale empty box: a forced choice starts off";
        EXPECT_GT(At(w, h, 300, 960 + 400).r, 0.4f) << "the confirm button is faded while it cannot be pressed";
        // All three choices are switched on, the age limit among them, before the confirm button
        // is expected to turn green.
        for (vb::Toggle* t : {force->acceptTargetedAdvertising.get(), force->acceptAnalytics.get(), force->isAboveAgeLimit.get()})
            t->SetIsOn(true);
        // The tint needs these frames again: the point that read above 0.4 red while faded must
        // now read below 0.3.
        vb::Engine::StepFrames(12);
        vb::test::CaptureCanvases("consent-force-ticked-" + size + ".png", _pixels);
        EXPECT_LT(At(w, h, 300, 960 + 400).r, 0.3f) << "and green once every choice is on";
        vb::Destroy(force->gameObject());
        vb::Engine::Step();
        vb::Renderer::Shutdown();
    }
}

}  // namespace
}  // namespace Brightloop::test
