/*
 * Drives the equipment preview from end to end: the scene's environment takes a render texture
 * from the pool, its camera draws into it, and the screen's raw image shows that same texture. The
 * environment is reached through the game controller's holder, so the controller has to exist
 * before the scene loads. Tests then switch the environment off and on, announce quality changes
 * to the pool, or hand it characters, and compare what camera, pool and display report afterwards.
 */
#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "foundation/config/CameraConfig.h"
#include "foundation/config/CatalogCharacterConfig.h"
#include "foundation/config/RenderTexturesConfig.h"
#include "gameflow/GameController.h"
#include "rendering/RenderTextureService.h"
#include "rendering/cameras/BasicCamera.h"
#include "rendering/equipment/EquipmentRTEnviroment.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/menu/EquipmentPreviewViewModel.h"

namespace Pellow::test {

// The preview scene as the game loads it, the texture pool, and the screen that shows the preview.
class EquipmentPreviewTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        vb::QualitySettings::Reload();
        vb::QualitySettings::SetQualityLevel(2);
        game = vb::GameObject::Create("Game")->AddComponent<GameController>();
        pool = vb::GameObject::Create("RenderTextures")->AddComponent<RenderTextureService>();
        vb::GameObject* go = vb::GameObject::Create("EquipmentPreviewViewModel");
        go->AddComponent<vb::RectTransform>();
        vb::GameObject* shot = vb::GameObject::Create("Preview");
        shot->transform()->SetParent(go->transform(), false);
        shot->AddComponent<vb::RectTransform>();
        display = shot->AddComponent<vb::RawImage>();
        screen = go->AddComponent<EquipmentPreviewViewModel>();
        screen->SetDisplay(display);
        go->SetActive(false);
        stack->PushViewModel(screen);
        ASSERT_NE(vb::SceneManager::LoadScene("EquipmentRTScene"), nullptr);
        environment = game->RTEnviroments().EquipmentRTEnviroment();
        ASSERT_NE(environment, nullptr) << "the environment puts itself into the game's holder";
        // Every test here relies on a finished preview, so the frames it may need to fetch its
        // texture and pass it to the screen are spent once, at this point.
        vb::Engine::StepFrames(3);
    }
    void TearDown() override {
        ScreenFixture::TearDown();
        // The quality level is static state that outlives the fixture's objects; without the
        // reload, the level set by one test would carry over into the next.
        vb::QualitySettings::Reload();
    }
    // Read from the camera on each call and not stored, because the texture is replaced on a
    // quality change and is null while the preview is off.
    vb::RenderTexture* Target() const { return environment->EquipmentCamera()->targetTexture().get(); }

    GameController* game = nullptr;
    RenderTextureService* pool = nullptr;
    EquipmentPreviewViewModel* screen = nullptr;
    vb::RawImage* display = nullptr;
    EquipmentRTEnviroment* environment = nullptr;
};

TEST_F(EquipmentPreviewTest, TheTextureIsHeldOnlyWhileThePreviewIsOn) {
    ASSERT_NE(Target(), nullptr);
    EXPECT_TRUE(pool->IsInUse(Target()));
    EXPECT_EQ(display->texture().get(), Target()) << "the screen shows what the camera draws";
    EXPECT_TRUE(environment->EquipmentCamera()->enabled());
    // Once the preview is off the camera no longer names its texture, so the address is kept here
    // to ask the pool about it.
    vb::RenderTexture* first = Target();
    environment->gameObject()->SetActive(false);
    EXPECT_EQ(Target(), nullptr);
    EXPECT_FALSE(pool->IsInUse(first)) << "handed back";
    EXPECT_FALSE(environment->EquipmentCamera()->enabled()) << "without a texture the camera would draw on the screen";
    environment->gameObject()->SetActive(true);
    // Switching off is checked with no frame in between, while switching on is given two frames to
    // fetch a texture again.
    vb::Engine::StepFrames(2);
    ASSERT_NE(Target(), nullptr);
    EXPECT_TRUE(pool->IsInUse(Target()));
}

TEST_F(EquipmentPreviewTest, AfterAQualityChangeTheCameraNeverTargetsADestroyedTexture) {
    ASSERT_NE(Target(), nullptr);
    // The reference reads as false once its object is destroyed, which the check after the loop
    // depends on. A raw pointer would stay non-null.
    vb::Ref<vb::RenderTexture> before = environment->EquipmentCamera()->targetTexture().get();
    bool destroyedWhileTargeted = false;
    for (GraphicsQuality q : {GraphicsQuality::Low, GraphicsQuality::High}) {
        vb::QualitySettings::SetQualityLevel(static_cast<int>(q));
        pool->OnGraphicsQualityChangedOrSet(q);
        vb::RenderTexture* now = Target();
        // Collected over both changes, so a bad first round is not hidden by a good second one.
        // The null test comes first because the assertion on the pointer follows only on the next
        // line.
        destroyedWhileTargeted |= now && now->IsDestroyed();
        ASSERT_NE(now, nullptr) << "a new texture is fetched at once";
        EXPECT_TRUE(vb::RenderTexture::Usable(now));
        EXPECT_EQ(display->texture().get(), now);
    }
    EXPECT_FALSE(before) << "the texture scales with the quality, so the pool destroyed it";
    EXPECT_FALSE(destroyedWhileTargeted);
    // Switched off, a change fetches nothing.
    environment->gameObject()->SetActive(false);
    pool->OnGraphicsQualityChangedOrSet(GraphicsQuality::Medium);
    EXPECT_EQ(Target(), nullptr);
}

TEST_F(EquipmentPreviewTest, ACharacterIsShownWithItsFramingAndScalesIn) {
    ASSERT_NE(environment->DefaultCameraConfig(), nullptr);
    CameraConfig own;
    CatalogCharacterConfig character;
    character.Prefab = "CharacterDefault";
    // Null stands for a character without framing of its own, which falls back to the default. The
    // cast gives both list elements one type; a bare nullptr would keep the list from being
    // deduced.
    for (CameraConfig* framing : {static_cast<CameraConfig*>(nullptr), &own}) {
        character.PreviewCameraConfig = framing;
        environment->ShowCharacter(&character);
        EXPECT_EQ(environment->CurrentFraming(), framing ? framing : environment->DefaultCameraConfig());
    }
    vb::Engine::StepFrames(3);
    ASSERT_EQ(environment->Holder()->childCount(), 1);
    vb::GameObject* first = environment->Holder()->child(0);
    // Showing the same character again still builds a new model. The old pointer is only compared
    // afterwards, not followed, since its object is gone by then.
    environment->ShowCharacter(&character);
    vb::Engine::StepFrames(2);
    ASSERT_EQ(environment->Holder()->childCount(), 1) << "the model before is gone";
    vb::GameObject* second = environment->Holder()->child(0);
    EXPECT_NE(first, second);
    Seconds(1);
    EXPECT_NEAR(second->transform()->localScale().x, 1.0f, 1e-3f);
}

// The shipped character is filmed with the framing made for the preview, not the game camera's
// (which stands far back and leaves a tiny figure).
TEST_F(EquipmentPreviewTest, TheShippedCharacterIsFramedAsThePreviewWasDesigned) {
    auto* shipped = vb::AssetDatabase::Load<CatalogCharacterConfig>("CharacterDefault");
    ASSERT_NE(shipped, nullptr);
    CameraConfig* designed = vb::AssetDatabase::Load<CameraConfig>("CameraEquipmentPreview");
    ASSERT_NE(designed, nullptr);
    environment->ShowCharacter(shipped);
    ASSERT_NE(environment->CurrentFraming(), nullptr);
    // Compared by address, which relies on the asset database giving one shared object for one
    // name.
    EXPECT_EQ(environment->CurrentFraming(), designed);
    EXPECT_LT(environment->CurrentFraming()->Radius, 6.0f);
}

}  // namespace Pellow::test
