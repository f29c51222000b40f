#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/render/Draw.h"
#include "foundation/config/ConfigFinder.h"
#include "gameflow/LevelTarget.h"
#include "gameflow/TrajectoryPredictor.h"
#include "mechanics/BasketballHoop.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using vb::Vector3;

constexpr float cG = 9.81f;

class TrajectoryPredictorTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        _savedGravity = vb::Physics::gravity();
        vb::Physics::SetGravity({0, -cG, 0});
        _player = ConfigFinder::Instance()->PlayerConfig();
        _predictor = ConfigFinder::Instance()->TrajectoryPredictorConfig();
        ASSERT_NE(_player, nullptr);
        ASSERT_NE(_predictor, nullptr);
        _savedRadius = _player->CharacterColliderRadius;
        _savedOffset = _player->DunkPerfectPositionOffset;
        _savedScouts = _predictor->ScoutTrajectories;
        _savedHoning = _predictor->HoningTrajectories;
        _player->CharacterColliderRadius = 0.5f;
        _predictor->ScoutTrajectories = 5;
        _predictor->HoningTrajectories = 10;
        vb::Draw::Clear();
    }
    void TearDown() override {
        _player->CharacterColliderRadius = _savedRadius;
        _player->DunkPerfectPositionOffset = _savedOffset;
        _predictor->ScoutTrajectories = _savedScouts;
        _predictor->HoningTrajectories = _savedHoning;
        vb::Physics::SetGravity(_savedGravity);
        vb::Draw::Clear();
        EngineFixture::TearDown();
    }

    // Closed-form landing of a launch under the solver's landing rule: the first descending point whose
    // bottom (height less `radius`) is below the target's height. An arc that peaks below that height
    // comes down at once from its apex; otherwise it lands where it falls through that height.
    static float ClosedFormMiss(const Vector3& start, const Vector3& velocity, const Vector3& target, float radius) {
        float rise = target.y + radius - start.y;
        float disc = velocity.y * velocity.y - 2.0f * cG * rise;
        float t = disc <= 0 ? std::max(velocity.y, 0.0f) / cG : (velocity.y + std::sqrt(disc)) / cG;
        float x = start.x + velocity.x * t - target.x, z = start.z + velocity.z * t - target.z;
        return std::sqrt(x * x + z * z);
    }

    static float Elevation(const Vector3& d) {
        return std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * vb::Mathf::Rad2Deg;
    }

    PlayerConfig* _player = nullptr;
    TrajectoryPredictorConfig* _predictor = nullptr;
    Vector3 _savedGravity;
    float _savedRadius = 0;
    Vector3 _savedOffset;
    int _savedScouts = 0, _savedHoning = 0;
};

TEST_F(TrajectoryPredictorTest, SampledArcLiesOnTheParabolaBelowTheHorizon) {
    vb::Physics::SetGravity({3, -20, 0});  // horizontal gravity is ignored
    struct Case {
        float maxTime, step;
        size_t minCount, maxCount;
    };
    for (Case c : {Case{0.0f, 0.02f, 0, 0}, Case{1.0f, 0.3f, 4, 4}, Case{1.0f, 0.25f, 4, 5}, Case{10.0f, 0.02f, 500, 501}}) {
        Vector3 start(1, 2, 3), velocity(4, 10, -2);
        auto points = TrajectoryPredictor::GetTrajectoryFromVelocity(start, velocity, c.maxTime, c.step);
        EXPECT_GE(points.size(), c.minCount) << c.maxTime << "/" << c.step;
        EXPECT_LE(points.size(), c.maxCount) << c.maxTime << "/" << c.step;
        for (size_t i = 0; i < points.size(); ++i) {
            // The time of a sample, read back from its x; y and z must agree with it on the parabola.
            float t = (points[i].x - start.x) / velocity.x;
            EXPECT_NEAR(t, static_cast<float>(i) * c.step, 1e-3f) << "sample " << i;
            EXPECT_LT(t, c.maxTime);
            float y = start.y + velocity.y * t - 10.0f * t * t;
            EXPECT_NEAR(points[i].y, y, 1e-3f * (1.0f + std::fabs(y))) << "sample " << i;
            EXPECT_NEAR(points[i].z, start.z + velocity.z * t, 1e-3f) << "sample " << i;
        }
    }
}

TEST_F(TrajectoryPredictorTest, SingleTrialReportsTheFirstDescendingSampleBelowTheTarget) {
    Vector3 start(0, 0, 0);
    // Straight up at 10 m/s with a 0.5 radius: comes down through y = 0.5 at the second root.
    auto [distance, landing] = TrajectoryPredictor::CalculateSingleAngleForTarget(
        Vector3::up(), start, 10.0f, {3, 0, 4}, vb::Color::blue(), 1.0f, true, false);
    EXPECT_NEAR(distance, 5.0f, 1e-4f);
    EXPECT_LT(landing.y, 0.5f);
    EXPECT_GT(landing.y, 0.5f - 10.0f * 0.021f);
    // Without the radius it comes down through the target's own height.
    auto noRadius = TrajectoryPredictor::CalculateSingleAngleForTarget(Vector3::up(), start, 10.0f, {3, 0, 4},
                                                                       vb::Color::blue(), 1.0f, false, false);
    EXPECT_LT(noRadius.second.y, 0.0f);
    EXPECT_GT(noRadius.second.y, -10.0f * 0.021f);
    // A target above the apex: the first descending sample already counts, at the apex.
    auto above = TrajectoryPredictor::CalculateSingleAngleForTarget(Vector3::up(), start, 10.0f, {0, 100, 0},
                                                                    vb::Color::blue(), 1.0f, true, false);
    EXPECT_NEAR(above.second.y, 100.0f / (2 * cG), 0.05f);
    EXPECT_NEAR(above.first, 0.0f, 1e-4f);
    // Never down to the target within the 10 s horizon: the miss value and the last sample.
    auto miss = TrajectoryPredictor::CalculateSingleAngleForTarget(Vector3::up(), start, 10.0f, {0, -1000, 0},
                                                                   vb::Color::blue(), 1.0f, true, false);
    EXPECT_EQ(miss.first, TrajectoryPredictor::cMissDistance);
    EXPECT_NEAR(miss.second.y, 10.0f * 9.98f - 0.5f * cG * 9.98f * 9.98f, 0.5f);
}

TEST_F(TrajectoryPredictorTest, SolvedDirectionLandsOnReachableTargets) {
    struct Case {
        Vector3 start, target;
        float speed;
        float tolerance;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 10}, 12.0f, 0.3f},    {{0, 0, 0}, {8, 0, 6}, 15.0f, 0.35f},
        {{0, 5, 0}, {0, 0, 12}, 12.0f, 0.3f},    {{2, 0, -3}, {2, 4, 5}, 14.0f, 0.3f},
        {{0, 0, 0}, {-6, -2, 0}, 10.0f, 0.25f},  {{0, 1, 0}, {0, 1, 3}, 9.0f, 0.2f},
    };
    for (const Case& c : cases) {
        Vector3 d = TrajectoryPredictor::CalculateAngleForTarget(c.start, c.speed, c.target, true, false);
        EXPECT_NEAR(d.magnitude(), 1.0f, 1e-4f);
        // In the vertical plane through the target, between straight up and level towards it.
        Vector3 toTarget(c.target.x - c.start.x, 0, c.target.z - c.start.z);
        EXPECT_NEAR(Vector3::Cross(Vector3(d.x, 0, d.z), toTarget).magnitude(), 0.0f, 1e-3f);
        EXPECT_GE(Vector3::Dot(Vector3(d.x, 0, d.z), toTarget), 0.0f);
        EXPECT_GE(d.y, 0.0f);
        float miss = ClosedFormMiss(c.start, d * c.speed, c.target, _player->CharacterColliderRadius);
        EXPECT_LT(miss, c.tolerance) << "target " << c.target.x << "," << c.target.y << "," << c.target.z
                                     << " elevation " << Elevation(d);
    }
}

TEST_F(TrajectoryPredictorTest, DegenerateAndUnreachableTargets) {
    // Nothing comes down at a target far below within the horizon: straight up.
    EXPECT_EQ(TrajectoryPredictor::CalculateAngleForTarget({0, 0, 0}, 10, {20, -2000, 0}, true, false), Vector3::up());
    // No horizontal direction to search (same point, straight above): every trial is straight up.
    EXPECT_EQ(TrajectoryPredictor::CalculateAngleForTarget({1, 2, 3}, 10, {1, 2, 3}, true, false), Vector3::up());
    EXPECT_EQ(TrajectoryPredictor::CalculateAngleForTarget({1, 2, 3}, 10, {1, 8, 3}, true, false), Vector3::up());
    // Beyond the reach on level ground: the widest arc, coming down short of the target.
    Vector3 far = TrajectoryPredictor::CalculateAngleForTarget({0, 0, 0}, 10, {0, 0, 100}, true, false);
    EXPECT_NEAR(Elevation(far), 45.0f, 5.0f);
    EXPECT_GT(ClosedFormMiss({0, 0, 0}, far * 10.0f, {0, 0, 100}, _player->CharacterColliderRadius), 85.0f);
}

TEST_F(TrajectoryPredictorTest, ScoutingStopsPastTheWidestArc) {
    // Level target, ten scouts 9 degrees apart from straight up: ranges grow up to 45 degrees and the
    // 36 degree scout is the first that comes down shorter, so 7 scouts, 2 bracket and 20 honing arcs.
    _predictor->ScoutTrajectories = 10;
    _predictor->HoningTrajectories = 10;
    TrajectoryPredictor::CalculateAngleForTarget({0, 0, 0}, 10, {0, 0, 8}, false, true);
    EXPECT_EQ(vb::Draw::labelCount(), 7 + 2 + 20);
    EXPECT_GT(vb::Draw::lineCount(), 29);

    // Defaults: never more than N + 2 + 2M arcs; without debug nothing is drawn.
    vb::Draw::Clear();
    _predictor->ScoutTrajectories = 5;
    TrajectoryPredictor::CalculateAngleForTarget({0, 0, 0}, 14, {3, 1, 9}, true, true);
    EXPECT_LE(vb::Draw::labelCount(), 5 + 2 + 20);
    EXPECT_GE(vb::Draw::labelCount(), 2 + 20);
    vb::Draw::Clear();
    TrajectoryPredictor::CalculateAngleForTarget({0, 0, 0}, 14, {3, 1, 9}, true, false);
    EXPECT_EQ(vb::Draw::labelCount(), 0);
    EXPECT_EQ(vb::Draw::lineCount(), 0);
}

TEST_F(TrajectoryPredictorTest, OneScoutHonesTowardsTheUpperBracketEnd) {
    // Worked by hand, one scout and three passes, level target at the 45 degree range v^2/g:
    //   scout s = 0 (straight up) lands on the start: best, distance D;
    //   bracket lo = -0.5 (straight up at use), hi = 0.5 (45 degrees, lands on the target);
    //   passes: hi nearer each time, so lo moves to 0, 0.25, 0.375 while hi stays: 1 + 2 + 6 trials;
    //   result dir(hi), exactly 45 degrees.
    _predictor->ScoutTrajectories = 1;
    _predictor->HoningTrajectories = 3;
    const float range = 10.0f * 10.0f / cG;
    Vector3 d = TrajectoryPredictor::CalculateAngleForTarget({0, 0, 0}, 10, {0, 0, range}, false, true);
    EXPECT_EQ(vb::Draw::labelCount(), 1 + 2 + 6);
    EXPECT_NEAR(d.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Elevation(d), 45.0f, 1e-3f);
    EXPECT_NEAR(d.x, 0.0f, 1e-6f);

    // Short of that range the bracket [straight up, 45 degrees] closes in on the high lob; the low shot
    // below 45 degrees lies outside it and is never tried.
    vb::Draw::Clear();
    _predictor->HoningTrajectories = 10;
    Vector3 shorter = TrajectoryPredictor::CalculateAngleForTarget({0, 0, 0}, 10, {0, 0, range * 0.9f}, false, false);
    EXPECT_NEAR(shorter.magnitude(), 1.0f, 1e-5f);
    EXPECT_GT(Elevation(shorter), 45.0f);  // the high lob: between 45 degrees and straight up
    EXPECT_LT(Elevation(shorter), 90.0f);
}

TEST_F(TrajectoryPredictorTest, NoScoutsLeavesTheBracketAroundStraightUp) {
    // With no scouting the bracket is [0, 0] and straight up is kept whatever the target.
    _predictor->ScoutTrajectories = 0;
    EXPECT_EQ(TrajectoryPredictor::CalculateAngleForTarget({0, 0, 0}, 12, {0, 0, 10}, true, false), Vector3::up());
}

TEST_F(TrajectoryPredictorTest, OptimumDunkPositionUsesTheLevelApproach) {
    _player->DunkPerfectPositionOffset = {7, 1.5f, -2};  // x is not used
    struct Case {
        Vector3 centre, approach, expected;
    };
    for (Case c : {Case{{0, 3, 10}, {0, 3, 10}, {0, 4.5f, 8}}, Case{{5, 3, 5}, {3, -8, 4}, {3.8f, 4.5f, 3.4f}},
                   Case{{1, 2, 3}, {0, 5, 0}, {1, 3.5f, 3}}}) {
        Vector3 p = TrajectoryPredictor::CalculateOptimumDunkPosition(c.centre, c.approach);
        EXPECT_NEAR((p - c.expected).magnitude(), 0.0f, 1e-4f) << p.x << "," << p.y << "," << p.z;
    }
}

TEST_F(TrajectoryPredictorTest, HoopAimPointMovesToTheDunkPositionOnEachSolve) {
    _player->DunkPerfectPositionOffset = {0, 1, -1.5f};
    vb::GameObject* hoop = vb::GameObject::Create("Hoop");
    hoop->transform()->SetPosition({0, 4, 10});
    auto* target = hoop->AddComponent<LevelTarget>();
    vb::GameObject* aim = vb::GameObject::Create("Aim");
    aim->transform()->SetParent(hoop->transform());
    aim->transform()->SetPosition({9, 9, 9});
    target->SwitchLevelTargetTransform(aim->transform());

    Vector3 start(0, 0, 2), aimed(0, 4, 10);
    Vector3 plain = TrajectoryPredictor::CalculateAngleForTarget(start, 13, aimed, true, false);
    Vector3 withHoop = TrajectoryPredictor::CalculateAngleForTarget(start, 13, aimed, true, false, target);
    EXPECT_EQ(withHoop, plain);  // this solve still aims at the point it was given
    EXPECT_NEAR((aim->transform()->position() - Vector3(0, 5, 8.5f)).magnitude(), 0.0f, 1e-4f);
    TrajectoryPredictor::CalculateAngleForTarget(start, 13, aimed, true, false, target);
    EXPECT_NEAR((aim->transform()->position() - Vector3(0, 5, 8.5f)).magnitude(), 0.0f, 1e-4f);
    // From another side the point follows the approach.
    TrajectoryPredictor::CalculateAngleForTarget({6, 0, 10}, 13, aimed, true, false, target);
    EXPECT_NEAR((aim->transform()->position() - Vector3(1.5f, 5, 10)).magnitude(), 0.0f, 1e-4f);
}

// The shipped hoop stands on a post: its ring is metres above its base. The dunk point is placed in
// front of the ring, whichever way the figure comes from.
TEST_F(TrajectoryPredictorTest, ShippedHoopAimPointIsPlacedFromItsRing) {
    _player->DunkPerfectPositionOffset = {0, 1, -1.5f};
    vb::GameObject* made = vb::SceneFile::InstantiatePrefab("Hoop", nullptr);
    ASSERT_NE(made, nullptr);
    made->transform()->SetPosition({0, 0, 10});
    auto* hoop = made->GetComponentInChildren<BasketballHoop>(true);
    ASSERT_NE(hoop, nullptr);
    auto* target = hoop->gameObject()->GetComponent<LevelTarget>();
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target->TargetTransform(), nullptr);
    const Vector3 ring = hoop->HoopCenter();
    ASSERT_GT((ring - hoop->transform()->position()).magnitude(), 1.0f) << "the ring sits on the base";
    for (Vector3 start : {Vector3(0, 0, 2), Vector3(6, 1, 10), Vector3(-3, 5, 20)}) {
        TrajectoryPredictor::CalculateAngleForTarget(start, 13, ring, true, false, hoop);
        const Vector3 expected = TrajectoryPredictor::CalculateOptimumDunkPosition(ring, ring - start);
        const Vector3 aim = target->TargetTransform()->position();
        EXPECT_NEAR((aim - expected).magnitude(), 0.0f, 1e-3f)
            << "from " << start.x << "," << start.y << "," << start.z << ": " << aim.x << "," << aim.y << "," << aim.z;
    }
}

}  // namespace
}  // namespace Pellow::test
