/*
 * Opens the hub from its prefab at each portrait size, shows the two popups and the banner close
 * button in turn, and saves a picture of each. Capture renders the current state into the pixel
 * buffer that At reads, so each colour check refers to the latest capture. Positions are in phone
 * units of 1080 x 1920, which lets one set of limits serve all sizes. Each popup is hidden before
 * the next thing is shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneFile.h"
#include "engine/input/InputModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "liveops/MP_BubbleAnimation.h"
#include "liveops/MP_MurrowObject.h"
#include "liveops/Murrow_RC_Vars.h"
#include "liveops/VarsManager.h"
#include "tests/liveops/HubPrefabFixture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/UiShots.h"

namespace Pellow::test {
namespace {

// The maker's hub popups (no internet, forced update) and a banner close button as its prefab lays
// them out, drawn offscreen at both portrait sizes; VB_UI_SHOTS_DIR keeps the images.
class HubPopupsScreenshotTest : public HubPrefabFixture {
protected:
    MP_MurrowObject* Open(int w, int h) { return OpenHub(w, h); }
    // The mean of the three colour channels; alpha plays no part.
    static float Brightness(vb::Color c) { return (c.r + c.g + c.b) / 3.0f; }
};

TEST_F(HubPopupsScreenshotTest, ThePopupsAndABannerCloseButtonAtBothPortraitSizes) {
    for (auto [w, h] : vb::test::kShotSizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The renderer and the hub belong to one screen size, so both are torn down before the
        // next size is opened.
        TearDown();
        SetUp();
        Open(w, h);
        ASSERT_NE(hub, nullptr);
        // The prefab check comes first and so also runs on a machine without OpenGL. The skip then
        // leaves the whole test, not just this size.
        if (!_gl) GTEST_SKIP() << "no OpenGL (run with SDL_VIDEODRIVER=offscreen)";
        const std::string size = std::to_string(w) + "x" + std::to_string(h);

        hub->Open_Force_Internet();
        vb::Engine::StepFrames(60);  // the opening clip has played
        ASSERT_TRUE(hub->forceInternetPopup()->activeSelf());
        Capture("hub_no_internet_" + size + ".png");
        // The card's centre is kept for later: the store button of the second popup is compared
        // with it.
        vb::Vector2 card = Units(hub->forceInternetPopup()->transform()->GetChild(0)->gameObject());
        EXPECT_GT(Brightness(At(card.x, card.y)), 0.7f) << "the light card in the middle";
        EXPECT_LT(Brightness(At(40, 40)), 0.3f) << "the game dimmed around it";

        hub->forceInternetPopup()->SetActive(false);
        hub->Open_Force_Update();
        vb::Engine::StepFrames(60);
        ASSERT_TRUE(hub->forceUpdatePopup()->activeSelf());
        Capture("hub_force_update_" + size + ".png");
        VarsManager* vars = hub->forceUpdatePopup()->GetComponent<VarsManager>();
        ASSERT_TRUE(vars && vars->btn1);
        vb::Vector2 store = Units(vars->btn1->gameObject());
        // Phone units count y downwards, so the larger value is the lower position.
        EXPECT_GT(store.y, card.y) << "the store button below the card's middle";
        EXPECT_GT(At(store.x, store.y).g, 0.4f) << "the green store button";

        hub->forceUpdatePopup()->SetActive(false);
        // The side comes from the remote settings and the edge from the hub. Both are set before
        // Init and before the button is shown, and together they select obj3 out of the four
        // buttons.
        hub->rc_config()->banner_close_position = "right";
        hub->banner_position = MP_MurrowObject::BannerPosition::Bottom;
        hub->Init();
        hub->Show_Banner_Close_UI();
        Capture("hub_banner_close_" + size + ".png");
        VarsManager* banner = nullptr;
        // The update popup carries a VarsManager too, so the banner's own is picked by the name of
        // its object.
        for (auto* v : vb::GameObject::FindObjectsOfType<VarsManager>())
            if (v->gameObject()->name() == "BannerCanvas") banner = v;
        ASSERT_NE(banner, nullptr);
        ASSERT_TRUE(banner->obj3 && banner->obj3->activeSelf());
        vb::Vector2 dismiss = Units(banner->obj3.get());
        // Past 900 of 1080 across and 1700 of 1920 down lies the bottom right corner. On a screen
        // 540 wide, for example, a centre at x = 480 becomes 480 * 1080 / 540 = 960.
        EXPECT_GT(dismiss.x, 900.0f) << "a bottom banner's right-hand button";
        EXPECT_GT(dismiss.y, 1700.0f);
        for (vb::GameObject* other : {banner->obj1.get(), banner->obj2.get(), banner->obj4.get()})
            EXPECT_FALSE(other->activeSelf()) << other->name();
    }
}

}  // namespace
}  // namespace Pellow::test
