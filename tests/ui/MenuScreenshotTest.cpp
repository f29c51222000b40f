/*
 * Draws the menus offscreen and probes single pixels, which catches faults that checks on object
 * state cannot see, such as a panel that is active but not drawn. A test brings its screen to rest
 * by letting animation time pass, then calls Shots, which draws at each phone size and runs the
 * test's probes on that image. Probes use phone units, so one set of coordinates serves all sizes:
 * Units turns a component's centre into them and At reads the colour there.
 */
#include <cstdlib>
#include <filesystem>

#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIRenderer.h"
#include "foundation/config/CatalogCharacterConfig.h"
#include "foundation/titledata/PellowTitleData.h"
#include "foundation/titledata/TitleDataService.h"
#include "gameflow/GameController.h"
#include "rendering/RenderTextureService.h"
#include "rendering/equipment/EquipmentRTEnviroment.h"
#include "tests/ui/MenuScreensFixture.h"
#include "ui/menu/EquipmentPreviewViewModel.h"
#include "ui/menu/MainMenuTabButton.h"
#include "ui/menu/MainMenuViewModel.h"
#include "ui/menu/MainTabMenu.h"
#include "ui/settings/DeleteAccountViewModel.h"
#include "ui/settings/GraphicsPopupViewModel.h"
#include "ui/settings/LanguagePopupViewModel.h"
#include "tests/support/UiShots.h"

namespace Pellow::test {

// The menus drawn with OpenGL offscreen at two phone sizes; a few pixels are probed. VB_UI_SHOTS_DIR
// names a folder to keep the images in.
class MenuScreenshotTest : public MenuScreensFixture {
protected:
    void SetUp() override {
        MenuScreensFixture::SetUp();
        game = vb::GameObject::Create("Game")->AddComponent<GameController>();
        ASSERT_TRUE(StackScreensOf("UIMainMenu"));
        menu = stack->GetViewModel<MainMenuViewModel>();
        ASSERT_NE(menu, nullptr);
    }
    // Draws the frame at each size; `check` probes the pixels of each.
    void Shots(const std::string& name, const std::function<void(int w, int h)>& check = nullptr) {
        for (auto [w, h] : vb::test::kShotSizes) {
            // The skip returns from Shots only, so the rest of the calling test still runs,
            // including the line that restores its title data.
            if (!vb::test::OpenGLRenderer(w, h)) GTEST_SKIP() << "no OpenGL (run with SDL_VIDEODRIVER=offscreen)";
            vb::Engine::Step();
            // The preview camera is drawn before the canvases, so that a canvas showing its
            // texture has this frame's picture.
            if (preview) vb::Renderer::RenderCamera(*preview);
            vb::test::CaptureCanvases(name + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png", _pixels);
            // At needs the size that belongs to the current pixels, so both are set before the
            // probes run. The next size overwrites them, which is why probing happens inside the
            // loop.
            _w = w;
            _h = h;
            if (check) check(w, h);
            // Shut down after each size so that the next one starts with a renderer of its own
            // dimensions.
            vb::Renderer::Shutdown();
        }
    }
    // The colour at a point in phone units (1080 x 1920, y up).
    vb::Color At(vb::Vector2 p) const {
        return vb::test::PixelAtPhoneUnits(_pixels, _w, _h, p.x, p.y);
    }
    // Scales the centre of the component's rectangle from screen pixels to 1080 x 1920. On a 540 x
    // 960 screen, a centre at (270, 480) becomes (540, 960). The object must have a RectTransform.
    vb::Vector2 Units(vb::Component* c) const {
        vb::Vector2 px = c->GetComponent<vb::RectTransform>()->worldRect().center();
        return {px.x * 1080.0f / vb::Screen::width(), px.y * 1920.0f / vb::Screen::height()};
    }

    GameController* game = nullptr;
    MainMenuViewModel* menu = nullptr;
    // Left null by tests without a 3D preview, and Shots then skips the camera.
    vb::Camera* preview = nullptr;
    // Gives the probes access to the tab bar, whose local name is hidden inside the lambda by a
    // colour called bar.
    MainTabMenu* bar_ = nullptr;

private:
    std::vector<uint8_t> _pixels;
    int _w = 0, _h = 0;
};

TEST_F(MenuScreenshotTest, TabBarWithTheMainMenu) {
    auto saved = std::make_shared<PellowTitleData>(TitleDataService::PellowTitleData());
    // Edited as a separate copy, so that the saved data can be put back unchanged at the end.
    auto data = std::make_shared<PellowTitleData>(*saved);
    using State = TDFeatureState::FeatureState;
    auto& f = data->Features.MajorFeatures;
    f.Play = {State::Live, 0, true, 1};
    f.Settings = {State::Live, 0, true, 3};
    f.Store = {State::ComingSoon, 0, true, 0};
    f.Equipment = {State::UnlocksAtLevel, 0, true, 2};
    TitleDataService::SetPellowTitleData(data);
    MainTabMenu* bar = ui->MainTabMenu();
    bar_ = bar;
    bar->Init();
    bar->Show();
    Seconds(1);
    Shots("tab_bar_main_menu", [&](int, int) {
        // The play button is green and the bar's background dark blue along the bottom.
        vb::Color play = At(Units(menu->PlayButton()) + vb::Vector2(150, 0));
        EXPECT_GT(play.g, 0.6f);
        EXPECT_LT(play.r, 0.4f);
        vb::Color bar = At({40, 180});
        EXPECT_LT(bar.r, 0.2f);
        // The focus indicator lies under the play tab.
        vb::Vector2 tab = Units(bar_->ActiveTab());
        // Taken 12 units above the bottom edge, at the x of the active tab.
        vb::Color focus = At({tab.x, 12});
        EXPECT_GT(focus.r, 0.8f);
    });
    TitleDataService::SetPellowTitleData(saved);
}

TEST_F(MenuScreenshotTest, SettingsScreen) {
    settings->Show();
    Seconds(0.5f);
    Shots("settings", [&](int, int) {
        vb::Color resume = At(Units(settings->ResumeButton()) + vb::Vector2(200, 0));
        EXPECT_GT(resume.g, 0.6f);
    });
}

TEST_F(MenuScreenshotTest, EachPopup) {
    settings->Show();
    // Stored before Start is called, so the value is in place when the controller starts.
    vb::StoredSettings::SetInt(GraphicsController::cRecommendedGraphicsQualityKey, 1);
    graphics->Start();
    struct Popups {
        const char* name;
        Popup* popup;
    };
    for (Popups p : {Popups{"graphics_popup", stack->GetViewModel<GraphicsPopupViewModel>()},
                     Popups{"language_popup", stack->GetViewModel<LanguagePopupViewModel>()},
                     Popups{"delete_account_popup", stack->GetViewModel<DeleteAccountViewModel>()}}) {
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.popup, nullptr);
        // Later siblings are drawn on top, so the popup has to come last to cover the settings
        // screen.
        p.popup->transform()->SetAsLastSibling();
        p.popup->Show();
        Seconds(1.6f);
        Shots(p.name, [&](int, int) {
            // The scrim darkens the settings screen around the popup.
            vb::Color corner = At({40, 1700});
            // The three channels together stay under 0.6, an average below 0.2 each, at a point
            // near the left edge outside the popup.
            EXPECT_LT(corner.r + corner.g + corner.b, 0.6f);
        });
        p.popup->Hide();
        // Time for the popup to close, so that it does not appear in the next one's image.
        Seconds(0.3f);
    }
}

TEST_F(MenuScreenshotTest, EquipmentPreview) {
    vb::QualitySettings::SetQualityLevel(2);
    vb::GameObject::Create("RenderTextures")->AddComponent<RenderTextureService>();
    ASSERT_NE(vb::SceneManager::LoadScene("EquipmentRTScene"), nullptr);
    EquipmentRTEnviroment* environment = game->RTEnviroments().EquipmentRTEnviroment();
    ASSERT_NE(environment, nullptr);
    auto* screen = stack->GetViewModelAndPushToTop<EquipmentPreviewViewModel>();
    ASSERT_NE(screen, nullptr);
    screen->Show();
    // Passed to the environment by address, so it is kept alive until the shots are done.
    CatalogCharacterConfig character;
    character.Prefab = "CharacterDefault";
    environment->ShowCharacter(&character);
    Seconds(1.5f);
    // Set once the figure has had time to appear; from here on Shots also draws this camera. It
    // must have a target texture, or there is nothing for the screen to display.
    preview = environment->EquipmentCamera();
    ASSERT_NE(preview->targetTexture().get(), nullptr);
    Shots("equipment_preview", [&](int, int) {
        // The preview's backdrop colour fills the frame beside the figure.
        vb::Color backdrop = At(Units(screen->Display()) + vb::Vector2(-330, 300));
        EXPECT_GT(backdrop.b, backdrop.r);
    });
}

}  // namespace Pellow::test
