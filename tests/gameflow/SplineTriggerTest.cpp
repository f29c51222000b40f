/*
 * Checks the trigger boxes laid along a level's spline: how many there are, where they stand, how
 * they face and when they are built. The first test calls Init and GenerateTriggers itself, so its
 * boxes exist without an engine step. The second leaves the component to find the spline from its
 * parent and to build during the first step. The boxes become children of the trigger's transform.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "gameflow/LevelSpline.h"
#include "gameflow/SplineTrigger.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using vb::Vector3;

class SplineTriggerTest : public vb::test::EngineFixture {
protected:
    // Takes the points by value so that they can be moved into the spline while the caller keeps
    // its own list for the later comparisons with the first and last point.
    LevelSpline* MakeSpline(std::vector<Vector3> points) {
        auto* object = vb::GameObject::Create("Track");
        auto* spline = object->AddComponent<LevelSpline>();
        spline->SplineComputer().SetPoints(std::move(points));
        return spline;
    }
};

TEST_F(SplineTriggerTest, FiftyBoxesFromTheStartNoneAtTheEnd) {
    for (auto points : {std::vector<Vector3>{{0, 0, 0}, {0, 0, 10}},
                        std::vector<Vector3>{{0, 0, 0}, {30, 5, 40}, {80, 0, 10}, {120, -10, 200}}}) {
        LevelSpline* spline = MakeSpline(points);
        auto* trigger = spline->gameObject()->AddComponent<SplineTrigger>();
        trigger->Init(spline);
        trigger->GenerateTriggers();
        auto cubes = trigger->Cubes();
        ASSERT_EQ(cubes.size(), 50u);
        EXPECT_LT(Vector3::Distance(cubes.front()->transform()->position(), points.front()), 1e-4f);
        for (size_t i = 0; i < cubes.size(); ++i) {
            vb::GameObject* cube = cubes[i];
            // Divides by the number of boxes, not by one less: box 0 stands at the start and box
            // 49 at 0.98, which is why the end point stays free.
            float percent = static_cast<float>(i) / 50.0f;
            EXPECT_EQ(cube->name(), "SplineTrigger");
            EXPECT_EQ(cube->tag(), "LevelSpline");
            EXPECT_EQ(cube->transform()->parent(), trigger->transform());
            EXPECT_EQ(cube->transform()->localScale(), Vector3(8, 20, 12));
            auto* box = cube->GetComponent<vb::BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isTrigger());
            EXPECT_LT(Vector3::Distance(cube->transform()->position(), spline->SplineComputer().Evaluate(percent)), 1e-3f);
            // For unit directions a dot product above 0.999 means that they differ by less than
            // about 2.6 degrees.
            EXPECT_GT(Vector3::Dot(cube->transform()->forward(), spline->SplineComputer().Tangent(percent)), 0.999f);
            // A figure in the box projects onto the spline near the box's own place.
            EXPECT_NEAR(trigger->ProjectFraction(cube->transform()->position()), percent, 0.01f);
        }
        EXPECT_GT(Vector3::Distance(cubes.back()->transform()->position(), points.back()), 0.1f);
        // Generating again adds fifty more and keeps the earlier ones.
        trigger->GenerateTriggers();
        // Cubes still reports 50 here, so only the child count shows that the boxes were generated
        // twice.
        EXPECT_EQ(trigger->Cubes().size(), 50u);
        EXPECT_EQ(trigger->transform()->childCount(), 100);
    }
}

TEST_F(SplineTriggerTest, TriggerPlacedWithItsSplineBuildsOnceAtStart) {
    LevelSpline* spline = MakeSpline({{0, 0, 0}, {10, 0, 0}});
    auto* child = vb::GameObject::Create("Triggers");
    child->transform()->SetParent(spline->transform(), false);
    // No Init call follows, so the trigger has to get its spline through the parent set above.
    auto* trigger = child->AddComponent<SplineTrigger>();
    vb::Engine::Step();
    EXPECT_EQ(trigger->GetLevelSpline(), spline);
    EXPECT_EQ(trigger->Cubes().size(), 50u);
    EXPECT_EQ(trigger->LevelSpline(), static_cast<const void*>(spline));
    // A second step must not build again, or the child count would be 100.
    vb::Engine::Step();
    EXPECT_EQ(child->transform()->childCount(), 50);
    // Right of a track running along +x is -z in the left-handed world.
    Vector3 right = trigger->RightAt(0.5f);
    // Up (0, 1, 0) crossed with forward (1, 0, 0) gives (0, 0, -1).
    EXPECT_NEAR(right.z, -1.0f, 1e-4f);
}

}  // namespace
}  // namespace Pellow::test
