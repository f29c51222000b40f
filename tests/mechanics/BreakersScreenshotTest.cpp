/*
 * Stages three breakages in an offscreen window and saves pictures at chosen moments. The fixture
 * opens the stage, starts a game and lays a floor; each test then brings objects in through Load,
 * aims with Look, steps the engine and calls Shot. Things move only while the engine steps, so the
 * order of steps, resets and shots decides what a picture shows. Shot drops the value that Capture
 * returns, so the tests judge the outcome by engine state such as piece counts, distances and
 * flags.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "character/HeldProp.h"
#include "character/HeldSlicer.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "engine/render/Renderer.h"
#include "gameflow/GameController.h"
#include "mechanics/Explosive.h"
#include "mechanics/Sliceable.h"
#include "mechanics/Smashable.h"
#include "tests/character/RigFixture.h"
#include "tests/mechanics/OffscreenStage.h"

namespace Pellow::test {
namespace {

using vb::Vector3;

constexpr int kWidth = 720;
constexpr int kHeight = 960;

// Things that break, drawn in a real window (offscreen): the real figure tucking with a blade through a
// crate, a charge throwing a stack of crates, and a wall bursting. The pictures go to the folder named by
// VB_SHOTS_DIR, or the temporary folder.
class BreakersScreenshotTest : public RigFixture {
protected:
    void SetUp() override {
        RigFixture::SetUp();
        // A skip leaves SetUp here, so no controller or floor is made and the test body doesn't
        // run, but TearDown still does.
        if (!stage.Open(kWidth, kHeight, false)) GTEST_SKIP() << "no OpenGL context (run with SDL_VIDEODRIVER=offscreen)";
        shots = stage.shots;
        camera = stage.camera;
        game = vb::GameObject::Create("GameController")->AddComponent<GameController>();
        game->SetGameInProgress(true);
        vb::GameObject* floor = vb::Primitive::Create(vb::PrimitiveType::Cube);
        auto m = std::make_shared<vb::Material>("Standard");
        m->SetColor({0.42f, 0.5f, 0.4f, 1});
        floor->GetComponent<vb::MeshRenderer>()->SetMaterial(m);
        // A cube one unit high centred at -0.51 has its top at -0.01, just under y = 0.
        floor->transform()->SetPosition({0, -0.51f, 0});
        floor->transform()->SetLocalScale({40, 1, 40});
    }
    void TearDown() override {
        stage.Close();
        RigFixture::TearDown();
    }
    void Look(const Vector3& from, const Vector3& at) { stage.Look(from, at); }
    void Shot(const std::string& name) { stage.Capture(name); }
    static std::vector<vb::GameObject*> Load(const std::string& file, const Vector3& offset) {
        vb::Json doc;
        std::string error;
        std::string path = vb::test::FixturePath("mechanics/" + file);
        EXPECT_TRUE(vb::SceneFile::ReadJson(path, doc, error)) << error;
        // The objects are built in a scene local to this call, so they have to move to the active
        // scene before it goes out of scope.
        vb::Scene construction("(fixture " + file + ")");
        std::vector<std::string> errors;
        auto roots = vb::SceneFile::Build(doc, path, &construction, errors);
        for (auto& e : errors) ADD_FAILURE() << e;
        for (vb::GameObject* r : roots) {
            vb::SceneManager::MoveGameObjectToScene(r, vb::SceneManager::GetActiveScene());
            r->transform()->SetPosition(r->transform()->position() + offset);
        }
        // Activation comes last, when the roots already stand in the active scene at their offset
        // positions.
        vb::SceneFile::Activate(roots);
        return roots;
    }
    // One leap with the tuck held from 0.12 s for 1.2 s; calls `each` every frame while tucked.
    template <class F> void TuckedLeap(vb::Transform* start, F each) {
        character->Reset(start);
        vb::Engine::StepFrames(10);
        character->TapToJump(30, 1);
        for (int i = 0; i < 120 && !character->Jumped(); ++i) vb::Engine::Step();
        while (character->TimeSinceJump() < 1.6f) {
            // The time is read before the step, so `each` sees the state after the step with the
            // time from before it. Both limits are exclusive, and the leap runs on untucked from
            // 1.32 s to 1.6 s.
            const float t = character->TimeSinceJump();
            const bool hold = t > 0.12f && t < 1.32f;
            if (hold) character->Flip();
            else character->Release();
            vb::Engine::Step();
            if (hold) each(t);
        }
    }

    OffscreenStage stage;
    std::string shots;
    vb::GameObject* camera = nullptr;
    GameController* game = nullptr;
};

// The same leap runs twice from the same start: once to measure the blade's path, once with the
// crate placed on it. The crate's position is only right while both leaps follow nearly the same
// path.
TEST_F(BreakersScreenshotTest, TuckedFigureWithABladeCutsACrate) {
    EquipAndReset();
    vb::Transform* start = vb::GameObject::Create("PlayerStart")->transform();
    HeldProp* blade = characterProps->CreateAndActivateProp("Blade");
    ASSERT_NE(blade, nullptr);
    ASSERT_NE(blade->heldSlicer(), nullptr);
    game->OnResetGame.Invoke();
    // A first leap finds where the blade's edge is half a second into the tuck.
    Vector3 where;
    bool slicing = false;
    TuckedLeap(start, [&](float t) {
        slicing |= blade->heldSlicer()->CanSlice();
        // Overwritten on each tucked frame before 0.6 s, so the last value stays: about 0.48 s
        // after the tuck began at 0.12 s.
        if (t < 0.6f) where = blade->heldSlicer()->Origin();
    });
    EXPECT_TRUE(slicing) << "the tucked figure lets its blade slice";
    ASSERT_GT(where.z, 0.5f) << "the figure travels forward";
    // The crate (held in the air, frozen) is put just above there, where the blade swings up into it
    // ahead of the head, and the same leap again.
    auto roots = Load("BladeCrate.json", Vector3::zero());
    roots.front()->transform()->SetPosition(where + Vector3(0, 0.45f, 0));
    vb::Engine::Step();
    game->OnResetGame.Invoke();
    auto* crate = roots.front()->GetComponent<Sliceable>();
    ASSERT_FALSE(crate->Sliced());
    Look(where + Vector3(-2.5f, 1.6f, -6.5f), where + Vector3(0, -0.2f, 0.5f));
    int frame = 0, cutFrame = -1;
    TuckedLeap(start, [&](float t) {
        ++frame;
        // A narrow range rather than an exact time, because t advances by whole frames and may
        // never equal 0.3.
        if (t > 0.3f && t < 0.32f) Shot("break-blade-0");
        // One crate counts as one Sliceable, so a count of two marks the cut. If that is first
        // seen at frame 40, the pictures follow at frames 46 and 70. Frames count only while
        // tucked, so a late cut can leave the later picture out.
        if (cutFrame < 0 && vb::GameObject::FindObjectsOfType<Sliceable>().size() == 2) cutFrame = frame;
        if (cutFrame >= 0 && frame == cutFrame + 6) Shot("break-blade-1");
        if (cutFrame >= 0 && frame == cutFrame + 30) Shot("break-blade-2");
    });
    EXPECT_GE(cutFrame, 0) << "the crate was cut in two";
    EXPECT_TRUE(blade->heldSlicer()->MadeSlice());
    vb::Engine::StepFrames(20);
    Shot("break-blade-3");
}

TEST_F(BreakersScreenshotTest, AChargeThrowsAStack) {
    Load("ExplosiveStack.json", Vector3::zero());
    vb::Engine::StepFrames(30);  // the stack settles
    Look({-6.5f, 3.2f, -5.5f}, {0, 1.4f, 0});
    Shot("break-stack-0");
    auto* charge = vb::GameObject::Find("Charge")->GetComponent<Explosive>();
    // Copied before the charge goes off, so the distance below is measured from the settled place.
    // By then 9 + 30 = 39 frames have passed.
    const Vector3 top = vb::GameObject::Find("StackCrate5")->transform()->position();
    charge->Explode();
    vb::Engine::StepFrames(9);
    Shot("break-stack-1");
    vb::Engine::StepFrames(30);
    Shot("break-stack-2");
    EXPECT_GT(vb::Vector3::Distance(vb::GameObject::Find("StackCrate5")->transform()->position(), top), 1.5f)
        << "the top crate is thrown";
}

TEST_F(BreakersScreenshotTest, AWallBursts) {
    auto roots = Load("BurstWall.json", Vector3::zero());
    game->OnResetGame.Invoke();
    vb::Engine::StepFrames(2);
    Look({-4.5f, 2.4f, -6.5f}, {0, 1.1f, 0});
    Shot("break-wall-0");
    vb::GameObject* ball = vb::Primitive::Create(vb::PrimitiveType::Sphere);
    ball->SetTag("Player");
    ball->transform()->SetPosition({0, 1.3f, -3});
    ball->transform()->SetLocalScale(Vector3::one() * 0.5f);
    auto* body = ball->AddComponent<vb::Rigidbody>();
    ball->AddComponent<vb::SphereCollider>();
    body->SetVelocity({0, 1, 9});
    auto* wall = vb::GameObject::Find("Wall")->GetComponent<Smashable>();
    // Stops on the frame the wall breaks, so the next pictures come 8 and 38 frames after the
    // burst, however long the ball flew. At speed 9 from z = -3 it needs about a third of a second
    // to reach z = 0; the cap of 60 frames ends the wait if it misses.
    for (int i = 0; i < 60 && !wall->HasBeenSmahed(); ++i) vb::Engine::Step();
    ASSERT_TRUE(wall->HasBeenSmahed());
    vb::Engine::StepFrames(8);
    Shot("break-wall-1");
    vb::Engine::StepFrames(30);
    Shot("break-wall-2");
    game->OnResetGame.Invoke();
    vb::Engine::StepFrames(2);
    Shot("break-wall-after-reset");
}

}  // namespace
}  // namespace Pellow::test
