/*
 * Builds the equipment tab with the real catalogue and the services behind it, then draws it at
 * each shot size and saves a picture. The player first receives the default items, the preview
 * scene is loaded, and the screen is shown and left to settle. Each pass then opens a renderer,
 * films the preview, captures the canvases and samples one pixel of the selected button.
 */
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "foundation/titledata/TitleDataService.h"
#include "gameflow/GameController.h"
#include "online/backend/ProfileService.h"
#include "rendering/RenderTextureService.h"
#include "rendering/equipment/EquipmentRTEnviroment.h"
#include "tests/support/UiShots.h"
#include "tests/ui/MenuScreensFixture.h"
#include "ui/equipment/CharacterSelectButton.h"
#include "ui/equipment/CharacterSelectUI.h"
#include "ui/equipment/EquipmentViewModel.h"
#include "foundation/inventory/ClientInventory.h"
#include "foundation/records/ClientPlayerInfo.h"

namespace Pellow::test {

// The equipment tab over the shipped catalogue and a fresh player (the default character owned and
// equipped), its preview filmed by the equipment scene, drawn offscreen at two phone sizes.
class EquipmentTabScreenshotTest : public MenuScreensFixture {};

TEST_F(EquipmentTabScreenshotTest, TheDefaultCharacterEquippedAndPreviewed) {
    vb::QualitySettings::SetQualityLevel(2);
    auto* game = vb::GameObject::Create("Game")->AddComponent<GameController>();
    vb::GameObject::Create("RenderTextures")->AddComponent<RenderTextureService>();
    vb::GameObject::Create("TitleData")->AddComponent<TitleDataService>();
    auto* profile = vb::GameObject::Create("Profile")->AddComponent<ProfileService>();
    profile->Init();
    ClientInventory& inventory = profile->ClientPlayerInfo()->ClientInventory();
    // The grant is a routine that runs over frames, so ownership is only asserted after stepping.
    vb::StartRoutine(profile, inventory.GrantDefaultItems());
    vb::Engine::StepFrames(2);
    ASSERT_TRUE(inventory.OwnsItem("character_default"));
    ASSERT_NE(vb::SceneManager::LoadScene("EquipmentRTScene"), nullptr);
    EquipmentRTEnviroment* environment = game->RTEnviroments().EquipmentRTEnviroment();
    ASSERT_NE(environment, nullptr);
    ASSERT_TRUE(StackScreensOf("UIMainMenu"));
    auto* screen = stack->GetViewModelAndPushToTop<EquipmentViewModel>();
    ASSERT_NE(screen, nullptr);
    screen->Show();
    // Leaves time for the model to finish scaling in before the picture is taken.
    Seconds(1.5f);
    ASSERT_NE(screen->SelectUI()->ActiveButton(), nullptr) << "the equipped character is selected";
    vb::Camera* preview = environment->EquipmentCamera();
    ASSERT_NE(preview->targetTexture().get(), nullptr);

    for (auto [w, h] : vb::test::kShotSizes) {
        // The skip leaves the whole test, but the checks above have already run without a
        // renderer.
        if (!vb::test::OpenGLRenderer(w, h)) GTEST_SKIP() << "no OpenGL (run with SDL_VIDEODRIVER=offscreen)";
        vb::Engine::Step();
        // The tab only displays the preview's texture, so the camera has to fill it before the
        // canvases are captured.
        vb::Renderer::RenderCamera(*preview);
        std::vector<uint8_t> pixels;
        vb::test::CaptureCanvases("equipment_tab_" + std::to_string(w) + "x" + std::to_string(h) + ".png", pixels);
        // The selected button takes the selected colour (orange).
        vb::Vector2 c = screen->SelectUI()->ActiveButton()->GetComponent<vb::RectTransform>()->worldRect().center();
        // Screen pixels are converted to units of a 1080 by 1920 phone, then shifted off the
        // button's centre. On a screen 540 wide, a centre at 270 becomes 540 and is sampled at
        // 460.
        vb::Color at = vb::test::PixelAtPhoneUnits(pixels, w, h, c.x * 1080.0f / vb::Screen::width() - 80.0f,
                                                   c.y * 1920.0f / vb::Screen::height() + 100.0f);
        EXPECT_GT(at.r, at.b) << "selected: orange";
        vb::Renderer::Shutdown();
    }
}

}  // namespace Pellow::test
