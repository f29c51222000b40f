#include "engine/core/SceneFile.h"
#include "engine/physics/MeshCollider.h"
#include "gameflow/GameController.h"
#include "gameflow/LevelTarget.h"
#include "mechanics/Slide.h"
#include "tests/character/RigFixture.h"

namespace Pellow::test {
namespace {

// The player's figure in a game in progress and the shipped slide, aimed at a target beyond its end.
class SlideRideTest : public RigFixture {
protected:
    void SetUp() override {
        RigFixture::SetUp();
        game = vb::GameObject::Create("Game")->AddComponent<GameController>();
        EquipAndReset();
        character->Init(true, "Player");
        game->SetGameInProgress(true);
        vb::GameObject* root = vb::SceneFile::InstantiatePrefab("Slide");
        ASSERT_NE(root, nullptr);
        vb::Engine::Step();
        slide = root->GetComponent<Slide>();
        ASSERT_NE(slide, nullptr);
        vb::GameObject* next = vb::GameObject::Create("Next");
        next->transform()->SetPosition(slide->SplineEndPosition() + vb::Vector3(0, -1.6f, 15));
        auto* target = next->AddComponent<LevelTarget>();
        target->SwitchLevelTargetTransform(next->transform());
        root->GetComponent<LevelTarget>()->SwitchNextLevelTarget(target);
    }
    GameController* game = nullptr;
    Slide* slide = nullptr;
};

// A leap coming down steeply into the top of the chute: the figure's limbs land on the chute and its
// lips, which must not count as a crash; it rides down to the end and is thrown on at the next target.
TEST_F(SlideRideTest, FigureLandingInTheChuteRidesToTheEndAndIsLaunched) {
    const vb::Vector3 top = slide->SplineComputer().Evaluate(0);
    figure->transform()->SetPosition(top + vb::Vector3(0, 3.5f, -0.5f));
    character->Reset(figure->transform());
    // As in play: the start blend is over before the leap.
    vb::Engine::StepFrames(30);
    character->SetJumped(true);
    rig->ActivateRagdoll();
    rig->ShootRagdoll({0, 0, 4}, true);

    bool rode = false;
    int endFrame = -1;
    vb::Vector3 launch;
    for (int i = 0; i < 60 * 8 && endFrame < 0; ++i) {
        vb::Engine::Step();
        ASSERT_TRUE(character->Alive()) << "killed by '" << rig->LastFailObjectName() << "' at "
                                        << slide->ProjectFraction(rig->RagdollPelvis()->position())
                                        << " of the way down";
        rode = rode || rig->IsOnSlide();
        if (character->CurrentLevelTargetNumber() == 1) {
            endFrame = i;
            launch = rig->RagdollPelvis()->velocity();
        }
    }
    ASSERT_TRUE(rode) << "the pelvis never entered the chute's triggers";
    ASSERT_GE(endFrame, 0) << "stuck at " << slide->ProjectFraction(rig->RagdollPelvis()->position())
                           << " of the way down";
    EXPECT_FALSE(rig->IsOnSlide());
    EXPECT_FALSE(slide->SplineMeshCollider()->enabled()) << "the chute lets the launched figure go";
    const vb::Vector3 fire = slide->GetFireVelocity(rig->GetCenterOfMass());
    EXPECT_GT(vb::Vector3::Dot(launch.normalized(), fire.normalized()), 0.95f) << "thrown towards the next target";
    EXPECT_GT(launch.magnitude(), fire.magnitude() * 0.8f);
}

}  // namespace
}  // namespace Pellow::test
