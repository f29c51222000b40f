#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "rendering/cameras/BasicCamera.h"
#include "tests/support/UiShots.h"
#include "tests/ui/PinataScreenFixture.h"

namespace Pellow::test {
namespace {

// The pinata screen drawn with OpenGL offscreen at two phone sizes, the pinata scene filmed into the
// screen's picture; a few pixels are probed. VB_UI_SHOTS_DIR names a folder to keep the images in.
class PinataScreenshotTest : public PinataScreenFixture {
protected:
    void Shots(const std::string& name, const std::function<void()>& check, bool upgradeCamera = false) {
        for (auto [w, h] : vb::test::kShotSizes) {
            if (!vb::test::OpenGLRenderer(w, h)) GTEST_SKIP() << "no OpenGL (run with SDL_VIDEODRIVER=offscreen)";
            vb::Engine::Step();
            BasicCamera* camera = upgradeCamera ? environment->PinataUpgradeCamera() : environment->PinataSmashCamera();
            if (camera->Camera()->enabled()) vb::Renderer::RenderCamera(*camera->Camera());
            vb::test::CaptureCanvases(name + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png", _pixels);
            _w = w;
            _h = h;
            check();
            vb::Renderer::Shutdown();
        }
    }
    // The colour at a fraction of an element's rectangle (0..1 from its lower-left corner).
    vb::Color At(vb::Component* c, float fx = 0.5f, float fy = 0.5f) const {
        vb::Rect r = c->GetComponent<vb::RectTransform>()->worldRect();
        float x = r.x + r.width * fx, y = r.y + r.height * fy;
        return vb::test::PixelAtPhoneUnits(_pixels, _w, _h, x * 1080.0f / vb::Screen::width(),
                                           y * 1920.0f / vb::Screen::height());
    }
    // Share of the picture's probe points (a 9 x 9 grid) that are not the backdrop's purple.
    float NotBackdrop() const {
        int n = 0;
        for (int i = 1; i <= 9; ++i)
            for (int j = 1; j <= 9; ++j) {
                vb::Color c = At(screen->PinataRenderImage(), i / 10.0f, j / 10.0f);
                bool backdrop = std::abs(c.r - 0.33f) < 0.06f && std::abs(c.g - 0.19f) < 0.06f && std::abs(c.b - 0.55f) < 0.08f;
                n += !backdrop;
            }
        return n / 81.0f;
    }
    // Whether a 9 x 9 grid over the element finds a light pixel (an icon or a number).
    bool AnyBright(vb::Component* c) const {
        for (int i = 1; i <= 9; ++i)
            for (int j = 1; j <= 9; ++j) {
                vb::Color p = At(c, i / 10.0f, j / 10.0f);
                if (p.r + p.g + p.b > 2.0f) return true;
            }
        return false;
    }

private:
    std::vector<uint8_t> _pixels;
    int _w = 0, _h = 0;
};

TEST_F(PinataScreenshotTest, TheHangingPinataThenTheBurstOneWithItsRewards) {
    InventoryItem* item = Grant("pinata_paper");
    ASSERT_NE(item, nullptr);
    economy->PinataManager().UnlockPinata(*item);
    vb::Engine::StepFrames(2);
    Seconds(1.5f);
    float waiting = 0;
    Shots("pinata_hanging", [&] {
        waiting = At(screen->ClaimButton(), 0.8f, 0.5f).g;
        EXPECT_GT(NotBackdrop(), 0.04f) << "the pinata covers part of the picture";
    });
    TapUntilBurst();
    ASSERT_TRUE(Pinata()->Exploded());
    Seconds(0.7f);
    Shots("pinata_burst", [&] {
        EXPECT_GT(NotBackdrop(), 0.04f) << "the burst's paper flies over the picture";
        // The picture shows the pinata scene (its purple backdrop), not the screen's navy.
        vb::Color corner = At(screen->PinataRenderImage(), 0.1f, 0.9f);
        EXPECT_GT(corner.b, corner.g + 0.15f);
    });
    Seconds(0.9f);
    ASSERT_TRUE(screen->ClaimButton()->interactable());
    Shots("pinata_rewards", [&] {
        vb::Color claim = At(screen->ClaimButton(), 0.8f, 0.5f);
        EXPECT_GT(claim.g, waiting + 0.15f) << "the claim button lights up once it can be pressed";
        EXPECT_LT(claim.r, 0.45f);
        for (int i = 0; i < 2; ++i) EXPECT_TRUE(AnyBright(screen->RewardBoxes()[i].get())) << "box " << i << " shows its reward";
    });
    // Claimed: both boxes greyed, the close button offered; the wallet was paid at the opening.
    PressClaim();
    Seconds(0.5f);
    EXPECT_EQ(wallet->Unshown(CurrencyType::SC) + wallet->Unshown(CurrencyType::HC), 0);
    Shots("pinata_claimed", [&] {
        EXPECT_TRUE(screen->CloseButton()->gameObject()->activeInHierarchy());
        vb::Color claim = At(screen->ClaimButton(), 0.8f, 0.5f);
        EXPECT_LT(claim.g, waiting + 0.15f) << "the claim button is dark again";
        for (int i = 0; i < 2; ++i) EXPECT_TRUE(screen->RewardBoxes()[i]->claimed());
    });
}

TEST_F(PinataScreenshotTest, TheUpgradeOfferThenTheUpgradeScene) {
    InventoryItem* item = Grant("pinata_paper");
    ASSERT_NE(item, nullptr);
    economy->PinataManager().TryOpenPinata(*item);
    Seconds(1.2f);
    ASSERT_TRUE(offer->Showing());
    Shots("pinata_upgrade_offer", [&] {
        vb::Color button = At(offer->UpgradeButton(), 0.85f, 0.5f);
        EXPECT_GT(button.r, 0.8f) << "the upgrade button is orange";
        EXPECT_LT(button.b, 0.3f);
    });
    backend.GrantItem("pinata_golden", "Pinata");
    offer->UpgradeButton()->onClick.Invoke();
    Seconds(2.6f);
    ASSERT_TRUE(upgrade->gameObject()->activeSelf());
    Shots("pinata_upgrade_scene", [&] {
        // The whole screen shows the scene: its purple backdrop, and the glowing pinata in the middle.
        vb::Color corner = At(upgrade->RenderImage(), 0.1f, 0.9f);
        EXPECT_GT(corner.b, corner.g + 0.15f);
        vb::Color middle = At(upgrade->RenderImage(), 0.5f, 0.5f);
        EXPECT_GT(middle.r + middle.g + middle.b, corner.r + corner.g + corner.b);
    }, true);
}

}  // namespace
}  // namespace Pellow::test
