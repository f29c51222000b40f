/*
 * Checks the curve drawn through a list of control points: evaluation, length, tangents and
 * projection, first on plain Spline values and then on the LevelSpline component that holds one.
 * Places on the curve are given as a fraction from 0 to 1. The circle cases compare with exact
 * geometry within a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "gameflow/LevelSpline.h"
#include "gameflow/Spline.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using vb::Vector3;

// Runs to i <= count, so the last point comes back to the first and closes the loop: a count of 24
// gives 25 points and 24 equal segments. The angle grows from +x towards +z, so fraction 0.25 lies
// at (0, 0, radius) and 0.5 at (-radius, 0, 0).
std::vector<Vector3> Circle(float radius, int count) {
    std::vector<Vector3> points;
    for (int i = 0; i <= count; ++i) {
        float a = 2.0f * vb::Mathf::PI * static_cast<float>(i) / static_cast<float>(count);
        points.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
    }
    return points;
}

TEST(SplineTest, PassesThroughEveryControlPoint) {
    Spline spline({{0, 0, 0}, {2, 1, 0}, {4, 0, 3}, {5, 2, 7}});
    ASSERT_EQ(spline.segmentCount(), 3);
    // Each segment takes an equal share of the fraction however long it is, so point i of four
    // sits at i / 3.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(spline.Evaluate(static_cast<float>(i) / 3.0f), spline.points()[i]) << i;
    EXPECT_EQ(spline.Evaluate(-1.0f), spline.points().front());
    EXPECT_EQ(spline.Evaluate(2.0f), spline.points().back());
    EXPECT_EQ(Spline({{1, 2, 3}}).Evaluate(0.5f), Vector3(1, 2, 3));
    EXPECT_EQ(Spline().Evaluate(0.5f), Vector3::zero());
}

TEST(SplineTest, LengthAndTangentsOfKnownShapes) {
    Spline line({{0, 0, 0}, {0, 0, 4}, {0, 0, 10}});
    EXPECT_NEAR(line.Length(), 10.0f, 0.05f);
    EXPECT_EQ(line.Tangent(0.3f), Vector3::forward());
    Spline circle(Circle(5.0f, 24));
    EXPECT_NEAR(circle.Length(), 2.0f * vb::Mathf::PI * 5.0f, 0.02f * 5.0f);
    EXPECT_NEAR(circle.Length(0.0f, 0.25f), 0.5f * vb::Mathf::PI * 5.0f, 0.05f);
    // A quarter of the way round the circle runs towards -x.
    EXPECT_NEAR((circle.Tangent(0.25f) - Vector3(-1, 0, 0)).magnitude(), 0.0f, 0.02f);
    EXPECT_EQ(Spline({{1, 1, 1}}).Tangent(0.5f), Vector3::zero());
}

TEST(SplineTest, ProjectionFindsTheNearestPointWithinTheRange) {
    Spline circle(Circle(5.0f, 24));
    struct Case {
        Vector3 position;
        float from, to, expected;
    };
    // The last two cases limit the range. On the whole circle (-3, 0, -9) is nearest to about
    // 0.70, but within 0 to 0.5 the closest place left is the end at 0.5.
    for (Case c : {Case{{0, 3, 8}, 0.0f, 1.0f, 0.25f}, Case{{-2, -1, 0}, 0.0f, 1.0f, 0.5f},
                   Case{{0, 0, -9}, 0.0f, 1.0f, 0.75f}, Case{{-3, 0, -9}, 0.0f, 0.5f, 0.5f},
                   Case{{-1, 0, 5}, 0.5f, 1.0f, 0.5f}}) {
        EXPECT_NEAR(circle.Project(c.position, c.from, c.to), c.expected, 0.004f)
            << c.position.x << "," << c.position.z << " in " << c.from << ".." << c.to;
    }
}

class LevelSplineTest : public vb::test::EngineFixture {};

TEST_F(LevelSplineTest, ForwardFollowsTheLegNearestThePosition) {
    auto* level = vb::GameObject::Create("Track")->AddComponent<LevelSpline>();
    // Two legs run along +z and two along +x, with the corner at (0, 0, 20). The positions below
    // stand beside the first and the last leg, away from the bend.
    level->SplineComputer().SetPoints({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {10, 0, 20}, {20, 0, 20}});
    EXPECT_NEAR((level->GetForwardFromWorldPosition({1, 2, 4}) - Vector3::forward()).magnitude(), 0.0f, 0.01f);
    EXPECT_NEAR((level->GetForwardFromWorldPosition({15, 1, 19}) - Vector3::right()).magnitude(), 0.0f, 0.01f);

    // The spline travels with copies of the level object.
    vb::GameObject* copy = vb::Instantiate(level->gameObject());
    EXPECT_EQ(copy->GetComponent<LevelSpline>()->SplineComputer().points(), level->SplineComputer().points());
}

}  // namespace
}  // namespace Pellow::test
