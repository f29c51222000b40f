/*
 * Renders player portraits offscreen with the generator from the game's own scene, then checks
 * pixels, camera position and the state of the stage. SetUp opens the renderer, adds the economy
 * service and loads the scene until its generator has registered with the avatar service. Portrait
 * files a player, asks that service for the avatar and steps frames until a texture arrives.
 * Without OpenGL the tests are skipped.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "economy/EconomyService.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "foundation/loading/LoadingController.h"
#include "foundation/services/Service.h"
#include "rendering/avatar/AvatarGenerator.h"
#include "rendering/cameras/AvatarGeneratorCamera.h"
#include "tests/online/social/AvatarFixture.h"
#include "tests/support/UiShots.h"

namespace Pellow::test {
namespace {

using ServiceLocator::Service;
using Texture = AvatarService::Texture;

// The portrait scene as the game loads it, with the economy's characters, drawing offscreen.
class AvatarGeneratorTest : public AvatarFixture {
protected:
    void SetUp() override {
        AvatarFixture::SetUp();
        // GTEST_SKIP leaves SetUp here and the test body does not run, but TearDown still does,
        // with `generatorInScene` null.
        if (!vb::test::OpenGLRenderer(64, 64)) GTEST_SKIP() << "no OpenGL (run with SDL_VIDEODRIVER=offscreen)";
        vb::Screen::SetSize(64, 64);
        vb::GameObject::Create("Economy")->AddComponent<EconomyService>();
        // Clears the registered generator first, so the loop below ends only when the loaded scene
        // has registered its own.
        avatars->RegisterGenerator(nullptr);
        vb::StartRoutine(nullptr, LoadingController::LoadAvatarGenerator());
        for (int i = 0; i < 30 && !avatars->Generator(); ++i) vb::Engine::Step();
        // The cast gives null both when nothing registered within 30 frames and when the generator
        // is of another type; the assertion catches both.
        generatorInScene = dynamic_cast<AvatarGenerator*>(avatars->Generator());
        ASSERT_NE(generatorInScene, nullptr) << "the scene's generator registered itself";
        vb::Engine::StepFrames(3);
    }
    void TearDown() override {
        // The base teardown runs while the renderer is still open, the reverse of the order in
        // SetUp.
        AvatarFixture::TearDown();
        vb::Renderer::Shutdown();
        vb::Screen::Reset();
    }

    // The portrait of the player, rendered by the scene's generator.
    Texture Portrait(const std::string& title, const std::string& character) {
        File(title, "M" + title, "", character, "Ada");
        Texture got;
        avatars->GetAvatarForPlayer(title, [&](Texture t) { got = t; });
        // Stops at the first texture. After ten frames without one the result is empty, so callers
        // assert on it before use.
        for (int i = 0; i < 10 && !got; ++i) vb::Engine::Step();
        return got;
    }
    static double OpaqueShare(const vb::Texture2D& t) {
        const auto& px = t.pixels32();
        size_t opaque = 0;
        // Pixels are four bytes each with alpha last, so the loop reads bytes 3, 7, 11 and so on.
        // Two pixels with alpha 255 and 0 give a share of 0.5.
        for (size_t i = 3; i < px.size(); i += 4) opaque += px[i] > 128;
        return static_cast<double>(opaque) / (px.size() / 4);
    }
    static std::string Save(const vb::Texture2D& t, const std::string& name) {
        std::string path = vb::test::UiShotsFolder() + "/" + name;
        // The flip setting is global to the image writer, so it is switched back after this one
        // picture.
        stbi_flip_vertically_on_write(1);
        stbi_write_png(path.c_str(), t.width(), t.height(), 4, t.pixels32().data(), t.width() * 4);
        stbi_flip_vertically_on_write(0);
        return path;
    }

    AvatarGenerator* generatorInScene = nullptr;
};

TEST_F(AvatarGeneratorTest, TheScenesGeneratorOutlivesItsSceneAndStaysHidden) {
    EXPECT_EQ(vb::SceneManager::GetSceneByName("AvatarGenerator"), nullptr) << "the rest of the scene is unloaded";
    // The generator stays alive, but its stage and camera are inactive between renders.
    EXPECT_FALSE(generatorInScene->Holder()->activeSelf());
    EXPECT_FALSE(generatorInScene->Camera()->gameObject()->activeSelf());
    EXPECT_EQ(generatorInScene->RenderTarget()->width(), 256);
    EXPECT_EQ(generatorInScene->RenderTarget()->height(), 256);
}

TEST_F(AvatarGeneratorTest, TheEquippedCharactersPortraitHoldsAFigure) {
    vb::LogCapture log;
    Texture portrait = Portrait("TA1", "character_default");
    ASSERT_TRUE(portrait);
    EXPECT_EQ(portrait->width(), 256);
    EXPECT_EQ(portrait->height(), 256);
    std::printf("portrait %s\n", Save(*portrait, "avatar_portrait.png").c_str());
    // A figure against the clear ground: much of the picture, not all of it.
    const double share = OpaqueShare(*portrait);
    // Of the 65536 pixels in a 256 by 256 portrait, roughly 5243 to 58982 must be opaque. An empty
    // stage fails the lower bound and a filled background the upper one.
    EXPECT_GT(share, 0.08);
    EXPECT_LT(share, 0.9);
    EXPECT_GT(portrait->GetPixel(128, 150).a, 0.5f) << "the head and shoulders fill the middle";
    EXPECT_TRUE(log.Contains("Rendered texture for Ada"));
    // Framed around the head: the camera stands 17.5 away, at the polar angle of 70 degrees.
    vb::Transform* model = generatorInScene->CharacterHolder()->GetChild(0);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->gameObject()->layer(), vb::Layers::NameToLayer("Character"));
    vb::Vector3 offset = generatorInScene->Camera()->transform()->position() - model->position();
    // Only the horizontal distance counts; height is left out. At 70 degrees the offset is about
    // 5.99 in x and 16.44 in z.
    EXPECT_NEAR(std::hypot(offset.x, offset.z), 17.5f, 0.05f);
    EXPECT_NEAR(std::atan2(offset.z, offset.x) * 180.0f / 3.14159265f, 70.0f, 0.5f);
    EXPECT_FALSE(generatorInScene->Holder()->activeSelf()) << "the stage is hidden again";
    EXPECT_FALSE(generatorInScene->IsRendering());
}

TEST_F(AvatarGeneratorTest, AnEmptyStageLeavesTheCameraWhereItWas) {
    vb::Transform* camera = generatorInScene->Camera()->transform();
    // A position set by hand, so any framing by the generator would show as a change.
    camera->SetPosition({1, -598, 9});
    for (const char* character : {"", "no_such_character"}) {
        SCOPED_TRACE(character);
        // The character is part of the title id, so the two rounds ask for different players.
        Texture portrait = Portrait(std::string("TB") + character, character);
        // A missing character still yields a texture, only a fully transparent one, so the caller
        // is always answered here.
        ASSERT_TRUE(portrait);
        EXPECT_EQ(camera->position(), vb::Vector3(1, -598, 9));
        EXPECT_EQ(generatorInScene->CharacterHolder()->childCount(), 0);
        EXPECT_EQ(OpaqueShare(*portrait), 0.0) << "nothing on the stage";
    }
}

TEST_F(AvatarGeneratorTest, ARenderAskedForWhileOneRunsIsDropped) {
    auto ada = File("TC1", "MC1", "", "character_default", "Ada");
    int answers = 0;
    vb::LogCapture log;
    // Called on the generator directly, so nothing in the avatar service can hold the second
    // request back.
    generatorInScene->RenderAvatar({ada, [&](Texture) { ++answers; }});
    generatorInScene->RenderAvatar({ada, [&](Texture) { ++answers; }});
    EXPECT_TRUE(log.Contains("Trying to render an avatar when one is already rendering!"));
    vb::Engine::StepFrames(3);
    // The dropped request's callback does not run either: the count is one, not two, so whoever
    // asked has to ask again.
    EXPECT_EQ(answers, 1);
}

}  // namespace
}  // namespace Pellow::test
