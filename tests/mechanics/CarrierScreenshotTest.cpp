#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/SceneFile.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "foundation/config/PlayerConfig.h"
#include "mechanics/Vehicle.h"
#include "tests/mechanics/OffscreenStage.h"
#include "tests/mechanics/VesselRideFixture.h"

namespace Pellow::test {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The ride and the carriers' prefabs drawn in a real window (offscreen). The pictures go to the folder
// named by VB_SHOTS_DIR, or the temporary folder.
class CarrierScreenshotTest : public VesselRideTest {
protected:
    void SetUp() override {
        VesselRideTest::SetUp();
        if (!stage.Open(kWidth, kHeight, false)) GTEST_SKIP() << "no OpenGL context (run with SDL_VIDEODRIVER=offscreen)";
        shots = stage.shots;
        camera = stage.camera;
    }
    void TearDown() override {
        stage.Close();
        VesselRideTest::TearDown();
    }
    void Look(const vb::Vector3& from, const vb::Vector3& at) { stage.Look(from, at); }
    // Captures a picture; the share of pixels that differ from the top-left (sky) pixel.
    float Shot(const std::string& name) { return stage.Capture(name); }
    OffscreenStage stage;
    std::string shots;
    vb::GameObject* camera = nullptr;
};

// The figure comes down on the cart, rides the rail track and is thrown on at the detach volume.
TEST_F(CarrierScreenshotTest, TheRide) {
    ConfigFinder::Instance()->PlayerConfig()->TrajectoryCheckLayers = vb::Layers::GetMask({"Vessel"});
    Look({-9, 5, -10}, {0, 1.5f, -2});
    EXPECT_GT(Shot("carrier-ride-0-waiting"), 0.05f);
    Launch({0, 2.6f, -10}, {0, 2.5f, 8});
    for (int i = 0; i < 120 && !rig->IsAttachedToVessel(); ++i) vb::Engine::Step();
    ASSERT_TRUE(rig->IsAttachedToVessel());
    vb::Engine::StepFrames(20);
    const vb::Vector3 at = vessel->transform()->position();
    Look(at + vb::Vector3(-6, 3, -5), at);
    EXPECT_GT(Shot("carrier-ride-1-riding"), 0.05f);
    for (int i = 0; i < 600 && !vessel->Detached(); ++i) vb::Engine::Step();
    ASSERT_TRUE(vessel->Detached());
    vb::Engine::StepFrames(18);
    const vb::Vector3 pelvis = rig->RagdollPelvis()->position();
    Look(pelvis + vb::Vector3(-18, 3, -6), pelvis + vb::Vector3(0, -1, 0));
    EXPECT_GT(Shot("carrier-ride-2-thrown"), 0.05f);
}

// The four track templates side by side, the vessel's models and a car with its tyre tracks.
TEST_F(CarrierScreenshotTest, TemplatesAndProps) {
    vb::GameObject::Create("Hide")->SetActive(false);
    for (auto* v : {Find("Cart"), Find("Track"), Find("DetachVolume")}) v->SetActive(false);
    const char* types[] = {"Railtrack", "Rollercoaster", "SplineOnly", "SurfaceColliderOnly"};
    for (int i = 0; i < 4; ++i) {
        vb::GameObject* go = vb::GameObject::Create(std::string("Track") + types[i]);
        go->transform()->SetPosition({-7.5f + 5.0f * i, 0.5f, 0});
        vb::GameObject* triggers = vb::GameObject::Create("Triggers");
        triggers->transform()->SetParent(go->transform(), false);
        vb::GameObject* generated = vb::GameObject::Create("Generated");
        generated->transform()->SetParent(go->transform(), false);
        auto* generator = go->AddComponent<WendleSplineGenerator>();
        generator->SetParents(triggers->transform(), generated->transform());
        generator->SetTrackType(static_cast<WendleTrackType>(i));
        generator->SetPath({{0, 0, 0}, {0, 1.5f, 6}, {1.5f, 2.5f, 12}, {0, 2, 18}});
        generator->SetSegmentTriggerColliderCount(4);
    }
    vb::GameObject* cart = vb::SceneFile::InstantiatePrefab("Vessel");
    cart->transform()->SetPosition({-7.5f, 2.4f, 6});
    vb::GameObject* car = vb::SceneFile::InstantiatePrefab("Vehicle");
    car->transform()->SetPosition({10, 0.6f, -6});
    vb::Engine::Step();
    car->GetComponent<Vehicle>()->RigidBody()->SetVelocity({0, 0, 8});
    vb::Engine::StepFrames(50);
    Look({-20, 9, -9}, {1, 1.5f, 6});
    EXPECT_GT(Shot("carrier-templates"), 0.1f);
}

}  // namespace
}  // namespace Pellow::test
