/*
 * Builds one scene of reward props on an offscreen stage and saves three pictures of it at chosen
 * moments. The fixture opens the stage and keeps its camera and picture folder, and the test then
 * places the props, steps time and captures. The checks only ask whether each capture succeeded,
 * so how the pictures look is left to whoever opens them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "mechanics/CollectableGem.h"
#include "tests/mechanics/MechanicsFixture.h"
#include "tests/mechanics/OffscreenStage.h"

namespace Pellow::test {
namespace {

using vb::Vector3;

// Picture size in pixels, upright at 9:16.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The pickups and props drawn offscreen: a gem, a coin, a boombox, a level cannon's stream of shots
// and a shining cube, then the gem shattering. Pictures go to VB_SHOTS_DIR or the temporary folder.
class RewardsScreenshotTest : public MechanicsFixture {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        // Skipping leaves SetUp at once, so the folder and camera stay unset and the test body
        // does not run. GoogleTest still calls TearDown, so the stage is closed even when it did
        // not open.
        if (!stage.Open(kWidth, kHeight, true)) GTEST_SKIP() << "no OpenGL context (run with SDL_VIDEODRIVER=offscreen)";
        shots = stage.shots;
        camera = stage.camera;
    }
    void TearDown() override {
        // The stage closes before the base fixture is taken down, the reverse of the order in
        // SetUp.
        stage.Close();
        MechanicsFixture::TearDown();
    }
    void Look(const Vector3& from, const Vector3& at) { stage.Look(from, at); }
    bool Shot(const std::string& name) { return vb::Renderer::CaptureToPng(shots + "/" + name + ".png"); }
    vb::GameObject* Place(const char* prefab, const Vector3& at) {
        vb::GameObject* go = vb::SceneFile::InstantiatePrefab(prefab);
        // This check records a failure but does not leave the function, hence the null test before
        // the move. A prefab that cannot be built comes back as null.
        EXPECT_NE(go, nullptr) << prefab;
        if (go) go->transform()->SetPosition(at);
        return go;
    }

    OffscreenStage stage;
    std::string shots;
    vb::GameObject* camera = nullptr;
};

TEST_F(RewardsScreenshotTest, PickupsAndProps) {
    vb::GameObject* gem = Place("Gem", {-1.2f, 1.2f, 0});
    Place("WorldCoin", {0.3f, 1.0f, 0});
    Place("Boombox", {1.6f, 0.35f, 0.5f});
    vb::GameObject* launcher = Place("LevelCannon", {-3, 2.5f, 4});
    // The quarter turn about y points the cannon's forward towards +x, across a view that looks
    // mainly along +z from the camera placed below.
    launcher->transform()->SetRotation(vb::Quaternion::Euler(-20, 90, 0));
    // A cube in the shine shader with a bright shine.
    vb::GameObject* shiny = vb::Primitive::Create(vb::PrimitiveType::Cube);
    shiny->transform()->SetPosition({2.4f, 1.6f, 2});
    auto m = std::make_shared<vb::Material>(vb::Shader::Find("Pellow/HoopShine"));
    m->SetColor("_Albedo", {0.2f, 0.25f, 0.6f, 1});
    m->SetColor("_HologramColor", {0.3f, 1.0f, 1.0f, 1});
    m->SetFloat("_ShineIntensity", 0.6f);
    m->SetTexture("_ShineTexture", vb::Texture2D::white());
    shiny->GetComponent<vb::MeshRenderer>()->SetMaterial(m);
    Look({0.2f, 2.4f, -5.5f}, {0.2f, 1.2f, 1});
    // Time runs before the first picture so that the cannon has shots out. This picture must come
    // before Collect, as all three share one scene and the gem is not put back.
    StepSeconds(3.3f);
    EXPECT_TRUE(Shot("rewards-props"));
    gem->GetComponent<CollectableGem>()->Collect();
    StepSeconds(0.3f);
    EXPECT_TRUE(Shot("rewards-gem-shatter"));
    // The waits add up: the shatter picture is taken 0.3 s after collecting and this one 0.3 + 1.3
    // = 1.6 s after it.
    StepSeconds(1.3f);
    EXPECT_TRUE(Shot("rewards-gem-fading"));
}

}  // namespace
}  // namespace Pellow::test
