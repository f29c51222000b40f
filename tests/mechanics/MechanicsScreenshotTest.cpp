#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "engine/render/Renderer.h"
#include "character/Character.h"
#include "character/HeldProp.h"
#include "mechanics/Backboard.h"
#include "mechanics/BasketballHoop.h"
#include "mechanics/BasketballHoopRefs.h"
#include "mechanics/Cannon.h"
#include "mechanics/Slide.h"
#include "mechanics/Trampoline.h"
#include "tests/mechanics/LandingBody.h"
#include "tests/mechanics/MechanicsFixture.h"
#include "tests/mechanics/OffscreenStage.h"

namespace Pellow::test {
namespace {

using vb::Vector3;

constexpr int kWidth = 720;
constexpr int kHeight = 960;

// The mechanics' prefabs drawn in a real window (offscreen), one picture each, and two short series:
// a body bounced by a trampoline into a hoop, and a cannon shot. The pictures go to the folder named by
// VB_SHOTS_DIR, or the temporary folder.
class MechanicsScreenshotTest : public MechanicsFixture {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        if (!stage.Open(kWidth, kHeight, true)) GTEST_SKIP() << "no OpenGL context (run with SDL_VIDEODRIVER=offscreen)";
        shots = stage.shots;
        camera = stage.camera;
    }
    void TearDown() override {
        stage.Close();
        MechanicsFixture::TearDown();
    }
    void Look(const Vector3& from, const Vector3& at) { stage.Look(from, at); }
    // Captures a picture and returns how much of it differs from the sky colour of its top-left pixel.
    float Shot(const std::string& name) { return stage.Capture(name); }
    static vb::GameObject* Ball(const Vector3& at, float radius) {
        vb::GameObject* go = vb::Primitive::Create(vb::PrimitiveType::Sphere);
        auto m = std::make_shared<vb::Material>("Standard");
        m->SetColor({0.93f, 0.45f, 0.12f, 1});
        go->GetComponent<vb::MeshRenderer>()->SetMaterial(m);
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(Vector3::one() * (radius * 2));
        go->AddComponent<vb::Rigidbody>()->SetMass(1);
        go->AddComponent<vb::SphereCollider>()->SetRadius(0.5f);
        return go;
    }

    OffscreenStage stage;
    std::string shots;
    vb::GameObject* camera = nullptr;
};

TEST_F(MechanicsScreenshotTest, EachMechanicAlone) {
    struct Row {
        const char* prefab;
        Vector3 eye, at;
    };
    const Row rows[] = {{"Hoop", {-3.2f, 3.4f, -3.6f}, {0, 2.6f, 0.4f}},
                        {"Trampoline", {-2.4f, 2.2f, -3}, {0, 0.4f, 0}},
                        {"Cannon", {-3.5f, 2.6f, -3.5f}, {0, 1, 0.5f}},
                        {"Slide", {-9, 13, -4}, {1, 3, 7}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.prefab);
        vb::GameObject* go = vb::SceneFile::InstantiatePrefab(row.prefab);
        ASSERT_NE(go, nullptr);
        Look(row.eye, row.at);
        vb::Engine::StepFrames(20);
        EXPECT_GT(Shot(std::string("mech-") + row.prefab), 0.05f) << "the mechanic fills part of the view";
        vb::DestroyImmediate(go);
    }
}

// A fever dunk: the rim bends down and the backboard flies apart.
TEST_F(MechanicsScreenshotTest, FeverDunkSmashesTheBackboard) {
    auto* hoop = vb::SceneFile::InstantiatePrefab("Hoop")->GetComponent<BasketballHoop>();
    auto* figure = vb::GameObject::Create("Figure")->AddComponent<Character>();
    figure->ReachedFeverMode();
    vb::GameObject* ball = Ball(hoop->HoopCenter(), 0.12f);
    ball->SetActive(false);
    auto* held = ball->AddComponent<HeldProp>();
    ball->SetActive(true);
    held->Init(figure);
    Look({-3.2f, 3.4f, -3.6f}, {0, 2.6f, 0.4f});
    hoop->BallDunked(held);
    StepSeconds(0.75f);
    ASSERT_TRUE(hoop->HoopRefs()->ActiveBackboard()->Smashed());
    Shot("mech-hoop-smash-0");
    StepSeconds(0.4f);
    Shot("mech-hoop-smash-1");
    game->OnResetGame.Invoke();
    vb::Engine::StepFrames(2);
    Shot("mech-hoop-after-reset");
}

// A ball dropped on a trampoline is bounced towards the hoop that is the trampoline's next target.
TEST_F(MechanicsScreenshotTest, TrampolineBouncesIntoTheHoop) {
    vb::GameObject* pad = vb::SceneFile::InstantiatePrefab("Trampoline");
    vb::GameObject* hoopGo = vb::SceneFile::InstantiatePrefab("Hoop");
    hoopGo->transform()->SetPosition({0, 0, 9});
    pad->GetComponent<LevelTarget>()->SwitchNextLevelTarget(hoopGo->GetComponent<LevelTarget>());
    vb::GameObject* ball = Ball({0, 3, 0}, 0.25f);
    auto* lander = ball->AddComponent<LandingBody>();
    Look({-12, 4, 5}, {0, 3, 5});
    vb::Engine::StepFrames(5);
    float nearest = 1e9f;
    Vector3 ring = hoopGo->GetComponent<BasketballHoop>()->HoopCenter();
    for (int i = 0; i < 240; ++i) {
        vb::Engine::Step();
        nearest = std::min(nearest, Vector3::Distance(ball->transform()->position(), ring));
        if (i % 40 == 39) Shot("mech-bounce-" + std::to_string(i / 40));
    }
    EXPECT_EQ(lander->bounces, 1);
    // The aim is the figure's dunk point (in front of the ring, for a body of the figure's size).
    EXPECT_LT(nearest, 1.5f) << "the bounced ball comes down by the ring";
}

// A cannon aims at its target and fires a ball along its launch velocity.
TEST_F(MechanicsScreenshotTest, CannonShot) {
    vb::GameObject* go = vb::SceneFile::InstantiatePrefab("Cannon");
    auto* cannon = go->GetComponent<Cannon>();
    LevelTarget* target = Target("Landing", {9, 0, 6});
    vb::GameObject* mark = vb::Primitive::Create(vb::PrimitiveType::Cylinder);
    mark->transform()->SetPosition({9, 0.02f, 6});
    mark->transform()->SetLocalScale({1.2f, 0.02f, 1.2f});
    cannon->SetCannonLevelTargets({target});
    vb::Engine::Step();
    auto* config = ConfigFinder::Instance()->CannonConfig();
    const float speed = config->BaseRotateSpeed, barrelSpeed = config->BarrelRotateSpeed;
    config->BaseRotateSpeed = config->BarrelRotateSpeed = 120;
    cannon->CharacterReady();
    StepSeconds(1.5f);
    Look({-6, 4, -6}, {4, 1.5f, 3});
    Shot("mech-cannon-aimed");
    vb::GameObject* ball = Ball(cannon->CharacterPointPosition(), 0.3f);
    ball->GetComponent<vb::SphereCollider>()->SetEnabled(false);  // clear of the barrel on the way out
    cannon->Fire();
    ball->GetComponent<vb::Rigidbody>()->SetVelocity(cannon->GetFireVelocity());
    float nearest = 1e9f;
    Look({-16, 8, -14}, {4, 7, 3});
    for (int i = 0; i < 300; ++i) {
        vb::Engine::Step();
        Vector3 p = ball->transform()->position();
        if (p.y < 0.6f) nearest = std::min(nearest, Vector3::Distance({p.x, 0, p.z}, {9, 0, 6}));
        if (i % 50 == 10) Shot("mech-cannon-shot-" + std::to_string(i / 50));
    }
    config->BaseRotateSpeed = speed;
    config->BarrelRotateSpeed = barrelSpeed;
    EXPECT_LT(nearest, 1.0f) << "the shot comes down at the target";
}

}  // namespace
}  // namespace Pellow::test
