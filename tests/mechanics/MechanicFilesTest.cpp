#include <gtest/gtest.h>

#include <string>

#include "mechanics/Cannon.h"
#include "mechanics/PlayerStart.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

class MechanicFilesTest : public MechanicsFixture {};

// The mechanics' prefabs read cleanly: every field they set is one the components declare.
TEST_F(MechanicFilesTest, PrefabsLoadWithoutProblems) {
    for (const char* name : {"Hoop", "Trampoline", "Cannon", "Slide"}) {
        SCOPED_TRACE(name);
        vb::LogCapture log;
        auto problems = vb::SceneFile::Check(vb::SceneFile::PrefabPath(name));
        for (auto& p : problems) ADD_FAILURE() << p;
        EXPECT_EQ(log.Count("unknown field", vb::LogLevel::Warning), 0);
    }
}

// A map's cannon with every designer field set in the file.
TEST_F(MechanicFilesTest, CannonFieldsComeFromTheSceneFile) {
    LoadFixture("CannonScene.json");
    vb::Engine::Step();
    auto* cannon = Find("Cannon")->GetComponent<Cannon>();
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->CannonFireMode(), CannonMode::Bullet);
    EXPECT_FLOAT_EQ(cannon->FireForce(), 26);
    EXPECT_TRUE(cannon->IsSideOnCannonSection());
    ASSERT_EQ(cannon->CannonLevelTargets().size(), 2u);
    EXPECT_EQ(cannon->CannonLevelTargets()[1]->gameObject()->name(), "Second");
    EXPECT_EQ(cannon->BarrelPivot()->gameObject()->name(), "Barrel");
    EXPECT_EQ(cannon->BasePivot()->gameObject()->name(), "Base");
    EXPECT_FALSE(cannon->IsInert());
    EXPECT_EQ(cannon->GetLevelTarget()->NextTarget(), cannon->CannonLevelTargets()[0].get());
}

// A start whose target stands straight above it keeps the way it faces instead of turning to nothing.
TEST_F(MechanicFilesTest, PlayerStartKeepsItsFacingForATargetAbove) {
    auto* start = vb::GameObject::Create("Start")->AddComponent<PlayerStart>();
    start->transform()->SetRotation(vb::Quaternion::Euler(0, 70, 0));
    const vb::Quaternion before = start->transform()->rotation();
    start->SetLevelTarget(Target("Above", {0, 6, 0}));
    start->FaceTowardsTarget();
    EXPECT_LT(vb::Quaternion::Angle(start->transform()->rotation(), before), 1e-3f);
}

}  // namespace
}  // namespace Pellow::test
