/*
 * Drives the pinata environment through its life: activated, filled with a normal and an upgraded
 * pinata, dropped or hit, then hidden. The fixture creates the game controller and the texture
 * pool, loads the scene and reads the environment back from the controller. The tests then look at
 * the results in physics bodies, cameras, pooled textures and the counts kept by UISounds. Hiding
 * matters as much as showing, since it must remove the pinata and give up the camera's texture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/pinatas/PinataEnvironment.h"
#include "economy/pinatas/PinataObject.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/PinatasConfig.h"
#include "foundation/services/Service.h"
#include "rendering/GraphicsQuality.h"
#include "gameflow/GameController.h"
#include "rendering/RenderTextureService.h"
#include "rendering/cameras/BasicCamera.h"
#include "tests/support/EngineFixture.h"
#include "ui/UISounds.h"

namespace Pellow::test {
namespace {

// The pinata scene as the game loads it, with the game's holder of render environments and the
// texture pool; the shipped pinatas.
class PinataEnvironmentTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        // The counts are static and would carry over from an earlier test, while the hit test
        // expects them to start at zero.
        UISounds::Clear();
        // The controller has to exist before the scene loads, because the environment is fetched
        // through it afterwards.
        game = vb::GameObject::Create("Game")->AddComponent<GameController>();
        vb::GameObject::Create("RenderTextures")->AddComponent<RenderTextureService>();
        ASSERT_NE(vb::SceneManager::LoadScene("PinataEnviromentScene"), nullptr);
        vb::Engine::StepFrames(2);
        environment = game->RTEnviroments().PinataEnvironment();
        ASSERT_NE(environment, nullptr);
        PinatasConfig* pinatas = ConfigFinder::Instance()->PinatasConfig();
        // The two tiers serve as the normal pinata and its upgrade; the health checks compare
        // against these configs, not fixed numbers.
        paper = pinatas->GetPinataFromTier(Tier::Tier1);
        golden = pinatas->GetPinataFromTier(Tier::Tier2);
        ASSERT_NE(paper, nullptr);
        ASSERT_NE(golden, nullptr);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        vb::StoredSettings::UseInMemory();
        // One test changes the quality level, which is held globally, so it is reloaded here to
        // keep it from reaching the next test.
        vb::QualitySettings::Reload();
    }

    // The pinata hanging still at the environment's height, its rope anchor at the origin.
    PinataObject* HangStill() {
        // The order is that of an opening: activate, create both pinatas, pick the normal one,
        // then switch on the camera. A drop height of 0 leaves the anchor at its resting place,
        // and the closing step lets the engine take up the new objects.
        environment->Activate();
        environment->CreatePinata(paper, golden, 0.0f);
        environment->NormalPinataActive();
        environment->ActivateSmashCamera();
        vb::Engine::Step();
        return environment->ActivePinataObject();
    }
    // Read afresh on each call, since physics moves the body between steps.
    vb::Vector3 Body() const { return environment->ActivePinataObject()->PinataBody()->position(); }

    GameController* game = nullptr;
    PinataEnvironment* environment = nullptr;
    PinataConfig* paper = nullptr;
    PinataConfig* golden = nullptr;
};

TEST_F(PinataEnvironmentTest, TheSceneWaitsSwitchedOffWithItsCamerasFilmingThePinataLayerAlone) {
    EXPECT_FALSE(environment->gameObject()->activeSelf());
    const int layer = vb::Layers::NameToLayer("Pinata");
    // Stops here if the layer is unknown, because a negative number can't be used in the shift
    // below.
    ASSERT_GE(layer, 0);
    EXPECT_EQ(environment->PinataLayer(), layer);
    for (BasicCamera* camera : {environment->PinataSmashCamera(), environment->PinataUpgradeCamera()}) {
        ASSERT_NE(camera, nullptr);
        EXPECT_FALSE(camera->gameObject()->activeSelf());
        // The mask must hold exactly one bit. For a layer numbered 8 it would be 256, and a camera
        // that also drew another layer would fail.
        EXPECT_EQ(camera->Camera()->cullingMask(), 1 << layer);
    }
    EXPECT_GT(environment->PinataHitForce(), 0.0f);
}

TEST_F(PinataEnvironmentTest, APinataIsCreatedOnThePinataLayerWithItsHealthAndTheUpgradedOneHidden) {
    PinataObject* pinata = HangStill();
    ASSERT_NE(pinata, nullptr);
    EXPECT_FLOAT_EQ(pinata->Health(), paper->Health);
    EXPECT_EQ(pinata->PinataBody()->gameObject()->layer(), environment->PinataLayer());
    // Both pinatas exist from the start, each with its own health; the upgraded one is merely
    // inactive.
    ASSERT_NE(environment->PinataUpgradedObject(), nullptr);
    EXPECT_FALSE(environment->PinataUpgradedObject()->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(environment->PinataUpgradedObject()->Health(), golden->Health);
    vb::Camera* camera = environment->PinataSmashCamera()->Camera();
    EXPECT_NE(camera->targetTexture(), nullptr) << "the smash camera draws into a pooled texture";
    EXPECT_TRUE(camera->enabled());
    environment->Hide();
    // Gives the removal of the pinata a frame to finish before the object is looked for.
    vb::Engine::Step();
    EXPECT_EQ(environment->PinataNormalObject(), nullptr);
    EXPECT_EQ(camera->targetTexture(), nullptr);
    EXPECT_FALSE(camera->enabled()) << "without a texture it would draw onto the screen";
    EXPECT_FALSE(environment->gameObject()->activeSelf());
}

TEST_F(PinataEnvironmentTest, TheDropBringsTheRopeAnchorDownAndSetsThePinataSwinging) {
    environment->Activate();
    // The same config serves for both pinatas, as only the movement counts here; 4.0 is how far
    // above its resting height the anchor starts.
    environment->CreatePinata(paper, paper, 4.0f);
    environment->NormalPinataActive();
    PinataObject* pinata = environment->ActivePinataObject();
    vb::Engine::Step();
    const float home = environment->transform()->position().y;
    EXPECT_NEAR(pinata->RopeAnchor()->transform()->position().y, home + 4.0f, 1e-3f);
    environment->DropPinataToPosition();
    // At 60 frames a second this is 0.5 s, past the 0.35 s of the drop but soon enough to catch
    // the pinata still swinging.
    vb::Engine::StepFrames(30);
    EXPECT_NEAR(pinata->RopeAnchor()->transform()->position().y, home, 0.02f) << "down in 0.35 s";
    EXPECT_GT(pinata->PinataRigidBody()->angularVelocity().magnitude(), 0.1f);
    // The body hangs from the anchor at its rope's length.
    const float rope = (pinata->RopeAnchor()->transform()->position() - Body()).magnitude();
    // Accepts 1.25 to 1.55, which leaves room for the joint to give a little while the body
    // swings.
    EXPECT_NEAR(rope, 1.4f, 0.15f);
}

TEST_F(PinataEnvironmentTest, AHitPushesThePinataAlongTheTapAndAMissChangesNothing) {
    PinataObject* pinata = HangStill();
    vb::Vector3 camera = environment->PinataSmashCamera()->Camera()->transform()->position();
    // The point is given as fractions of the view, with 0.5, 0.5 at its centre. The miss comes
    // first, so the health and haptic checks after it see untouched values.
    EXPECT_FALSE(environment->HitPinata({0.0f, 1.0f})) << "the upper-left corner passes far above the pinata";
    EXPECT_FLOAT_EQ(pinata->Health(), paper->Health);
    EXPECT_EQ(UISounds::Count("haptic:Medium"), 0);
    ASSERT_TRUE(environment->HitPinata({0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(pinata->Health(), paper->Health - 1);
    EXPECT_EQ(UISounds::Count("haptic:Medium"), 1);
    EXPECT_EQ(UISounds::Count("PinataHitVariation"), 1);
    vb::Vector3 away = (Body() - camera).normalized();
    // Read without a step in between, so the push must already show in the velocity when HitPinata
    // returns. The dot product keeps only the part pointing away from the camera, so a sideways
    // shove would not pass.
    vb::Vector3 v = pinata->PinataRigidBody()->velocity();
    EXPECT_GT(vb::Vector3::Dot(v, away), 1.0f) << "pushed away from the camera";
}

// A body on another layer between the camera and the pinata neither takes the hit (the hit lands on
// the pinata, where its spark plays) nor stops it.
TEST_F(PinataEnvironmentTest, OnlyThePinataLayerIsCast) {
    for (const char* layer : {"Default", "Character", "Volume", "UI", "Sliceable"}) {
        SCOPED_TRACE(layer);
        PinataObject* pinata = HangStill();
        vb::Vector3 camera = environment->PinataSmashCamera()->Camera()->transform()->position();
        vb::GameObject* blocker = vb::GameObject::Create("Blocker");
        blocker->SetLayer(vb::Layers::NameToLayer(layer));
        blocker->transform()->SetPosition(vb::Vector3::Lerp(camera, Body(), 0.45f) + vb::Vector3(2.0f, 0.5f, 0));
        blocker->AddComponent<vb::BoxCollider>();
        auto* blockerBody = blocker->AddComponent<vb::Rigidbody>();
        // Gravity would spoil the stillness check: a single step at 60 a second adds about 0.16 to
        // the speed, far over the 1e-4 allowed.
        blockerBody->SetUseGravity(false);
        vb::Engine::Step();
        const float health = pinata->Health();
        ASSERT_TRUE(environment->HitPinata({0.5f, 0.5f}));
        EXPECT_FLOAT_EQ(pinata->Health(), health - 1);
        const vb::Vector3 spark = pinata->HitVFX()->transform()->position();
        EXPECT_LT((spark - Body()).magnitude(), 1.3f) << "the hit lands on the pinata";
        // Being near the pinata and also far from the blocker rules out a spark placed on the
        // wrong body.
        EXPECT_GT((spark - blocker->transform()->position()).magnitude(), 3.0f);
        EXPECT_GT(vb::Vector3::Dot(pinata->PinataRigidBody()->velocity(), (Body() - camera).normalized()), 1.0f);
        vb::Engine::Step();
        EXPECT_LT(blockerBody->velocity().magnitude(), 1e-4f) << "the other body is not pushed";
        // Destroyed at once, so that no blocker is left over when the next layer is tried.
        vb::DestroyImmediate(blocker);
        environment->Hide();
        vb::Engine::Step();
    }
}

TEST_F(PinataEnvironmentTest, AfterAQualityChangeTheSmashCameraNeverTargetsADestroyedTexture) {
    vb::QualitySettings::SetQualityLevel(2);
    HangStill();
    vb::Camera* camera = environment->PinataSmashCamera()->Camera();
    ASSERT_NE(camera->targetTexture(), nullptr);
    // A Ref turns false once its object is destroyed, so the old texture can still be asked about
    // later, which a raw pointer would not allow.
    vb::Ref<vb::RenderTexture> before = camera->targetTexture().get();
    auto* pool = ServiceLocator::Service<RenderTextureService>::Get();
    for (GraphicsQuality q : {GraphicsQuality::Low, GraphicsQuality::High}) {
        vb::QualitySettings::SetQualityLevel(static_cast<int>(q));
        pool->OnGraphicsQualityChangedOrSet(q);
        // No frame passes between telling the pool and this read, so the camera may not be left
        // with a stale or empty target even for one frame.
        vb::RenderTexture* now = camera->targetTexture().get();
        ASSERT_NE(now, nullptr) << "a new texture is fetched at once";
        EXPECT_TRUE(vb::RenderTexture::Usable(now));
        // The new texture must also be booked as in use, not just be valid.
        EXPECT_TRUE(pool->IsInUse(now));
    }
    EXPECT_FALSE(before) << "the texture scales with the quality, so the pool destroyed it";
    environment->Hide();
    pool->OnGraphicsQualityChangedOrSet(GraphicsQuality::Medium);
    EXPECT_EQ(camera->targetTexture(), nullptr) << "switched off, a change fetches nothing";
}

}  // namespace
}  // namespace Pellow::test
