#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/math/Quaternion.h"
#include "foundation/config/PlayerConfig.h"
#include "mechanics/RedirectRule.h"
#include "mechanics/Trampoline.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

using vb::Vector3;

// Where an arc launched at `velocity` from `start` is horizontally nearest `target` while coming down
// through the target's height band (within `radius` above it).
float MissDistance(Vector3 start, Vector3 velocity, Vector3 target, float radius) {
    const float g = -vb::Physics::gravity().y;
    float best = 1e9f;
    for (float t = 0; t < 10; t += 0.002f) {
        Vector3 p = start + velocity * t + Vector3(0, -0.5f * g * t * t, 0);
        float vy = velocity.y - g * t;
        if (vy < 0 && p.y - target.y <= radius && p.y - target.y >= -radius)
            best = std::min(best, Vector3::Distance({p.x, 0, p.z}, {target.x, 0, target.z}));
    }
    return best;
}

class RedirectRuleTest : public MechanicsFixture {};

// The three branches, each with the cases that pick it or push it aside.
TEST_F(RedirectRuleTest, BranchTable) {
    using Branch = RedirectRule::Branch;
    LevelTarget* own = Target("Own", {0, 0, 0});
    LevelTarget* next = Target("Next", {10, 0, 0});
    LevelTarget* above = Target("Above", {0, 10, 0});
    LevelTarget* moving = Target("Moving", {10, 0, 0});
    moving->SetIsMovingLevelTarget(true);
    LevelTarget* lonely = Target("Lonely", {0, 0, 0});
    LevelTarget* bare = vb::GameObject::Create("Bare")->AddComponent<LevelTarget>();  // no aim transform
    // The mechanic's own frame for the fallback: facing +x, so "forwards" is +x.
    const Vector3 up = Vector3::up(), right = {0, 0, -1};

    struct Row {
        const char* name;
        LevelTarget* own;
        LevelTarget* next;
        bool launch;
        float angle;
        Branch branch;
        Vector3 direction;  // expected, except for the aim-assisted rows (checked by the arc)
    };
    const float s = std::sin(30 * 3.14159265f / 180), c = std::cos(30 * 3.14159265f / 180);
    const Row rows[] = {
        {"static next, launch point", own, next, true, 30, Branch::AimAssisted, {}},
        {"static next, no launch point", own, next, false, 30, Branch::TargetFacing, {s, c, 0}},
        {"facing with angle 0 goes straight up", own, next, false, 0, Branch::TargetFacing, {0, 1, 0}},
        {"facing a target straight above", own, above, false, 30, Branch::TargetFacing, {0, 1, 0}},
        {"moving next, launch point", own, moving, true, 30, Branch::Fallback, {s, c, 0}},
        {"moving next, no launch point", own, moving, false, 30, Branch::Fallback, {s, c, 0}},
        {"no next target", lonely, nullptr, true, 30, Branch::Fallback, {s, c, 0}},
        {"no own target", nullptr, nullptr, true, -30, Branch::Fallback, {-s, c, 0}},
        {"next without aim transform", own, bare, true, 30, Branch::Fallback, {s, c, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.own) row.own->SwitchNextLevelTarget(row.next);
        RedirectRule::Input in;
        in.ownTarget = row.own;
        in.force = 14;
        in.customAngle = row.angle;
        in.fallbackDirection = RedirectRule::Tilted(up, right, row.angle);
        if (row.launch) in.launchPoint = Vector3(0, 1, 0);
        EXPECT_EQ(RedirectRule::Choose(in), row.branch);
        Vector3 d = RedirectRule::Direction(in);
        EXPECT_NEAR(d.magnitude(), 1, 1e-4);
        if (row.branch == Branch::AimAssisted) {
            EXPECT_LT(MissDistance(*in.launchPoint, d * in.force, row.next->transform()->position(), 0.6f), 0.6f)
                << "the solver's arc comes down at the next target";
        } else {
            EXPECT_LT(Vector3::Distance(d, row.direction), 1e-4f) << d.x << " " << d.y << " " << d.z;
        }
    }
}

TEST_F(RedirectRuleTest, NearZeroVectorsGiveZeroNotNoise) {
    struct Row {
        Vector3 v;
        bool zero;
    };
    for (Row row : {Row{{0, 0, 0}, true}, Row{{1e-6f, 0, 0}, true}, Row{{0, 0, 0.00002f}, false}}) {
        SCOPED_TRACE(row.v.magnitude());
        Vector3 n = row.v.normalized();
        EXPECT_EQ(n == Vector3::zero(), row.zero);
        if (!row.zero) {
            EXPECT_NEAR(n.magnitude(), 1, 1e-5);
        }
    }
    // Straight up (or nearly) has no horizontal travel axis.
    EXPECT_EQ(RedirectRule::NewAxis({0, 1, 0}), Vector3::zero());
    EXPECT_EQ(RedirectRule::NewAxis({1e-6f, 1, 0}), Vector3::zero());
    Vector3 axis = RedirectRule::NewAxis({3, 4, 4});
    EXPECT_NEAR(axis.x, 0.6f, 1e-5);
    EXPECT_NEAR(axis.y, 0, 1e-6);
    EXPECT_NEAR(axis.z, 0.8f, 1e-5);
    // A degenerate pair of vectors has no angle, and a zero tilt axis tilts nothing.
    EXPECT_EQ(RedirectRule::SignedAngle(Vector3::zero(), {1, 0, 0}, Vector3::up()), 0);
    EXPECT_LT(Vector3::Distance(RedirectRule::Tilted(Vector3::up(), Vector3::zero(), 40), Vector3::up()), 1e-6f);
}

TEST_F(RedirectRuleTest, SignedAngleSignFollowsTheAxis) {
    EXPECT_NEAR(RedirectRule::SignedAngle({0, 0, 1}, {1, 0, 0}, Vector3::up()), 90, 1e-3);
    EXPECT_NEAR(RedirectRule::SignedAngle({1, 0, 0}, {0, 0, 1}, Vector3::up()), -90, 1e-3);
    EXPECT_NEAR(RedirectRule::SignedAngle({1, 0, 0}, {1, 0, 0}, Vector3::up()), 0, 1e-3);
}

// The trampoline fills the rule with its own frame and force: velocity = direction x force, the axis
// is the flattened direction, and a moving next target falls back even with a launch point.
TEST_F(RedirectRuleTest, TrampolineVelocityAndAxisFollowTheRule) {
    vb::GameObject* go = vb::GameObject::Create("Trampoline");
    go->transform()->SetRotation(vb::Quaternion::Euler(0, 90, 0));  // forward +x
    auto* trampoline = go->AddComponent<Trampoline>();
    trampoline->ChangeBounceVelocity(30, 12);
    // No target anywhere (nor on a grandparent): the fallback tilts the pad's up towards its forward.
    Vector3 v = trampoline->GetBounceVelocity(Vector3(0, 1, 0));
    EXPECT_NEAR(v.magnitude(), 12, 1e-3);
    EXPECT_NEAR(v.x, 6, 1e-3);
    EXPECT_NEAR(v.y, 12 * std::cos(30 * 3.14159265f / 180), 1e-3);
    Vector3 axis = trampoline->GetNewAxis(Vector3(0, 1, 0));
    EXPECT_LT(Vector3::Distance(axis, {1, 0, 0}), 1e-4f);

    LevelTarget* own = Target("Own", {0, 0, 0});
    LevelTarget* next = Target("Next", {0, 0, -8});
    own->SwitchNextLevelTarget(next);
    trampoline->SetLevelTarget(own);
    Vector3 facing = trampoline->GetBounceVelocity(std::nullopt);
    EXPECT_LT(facing.z, -5) << "without a launch point it leans towards the next target, not the pad's forward";
    EXPECT_LT(Vector3::Distance(trampoline->GetNewAxis(std::nullopt), {0, 0, -1}), 1e-4f);
    next->SetIsMovingLevelTarget(true);
    EXPECT_GT(trampoline->GetBounceVelocity(Vector3(0, 1, 0)).x, 5) << "a moving target falls back to the pad";
}

// A trampoline with no target of its own takes the one on its grandparent.
TEST_F(RedirectRuleTest, TrampolineFindsItsGrandparentsTarget) {
    LevelTarget* own = Target("Section", {0, 0, 0});
    own->SwitchNextLevelTarget(Target("Next", {5, 0, 0}));
    vb::GameObject* mid = vb::GameObject::Create("Mid");
    mid->transform()->SetParent(own->transform(), false);
    vb::GameObject* go = vb::GameObject::Create("Pad");
    go->SetActive(false);
    go->transform()->SetParent(mid->transform(), false);
    auto* trampoline = go->AddComponent<Trampoline>();
    go->SetActive(true);
    EXPECT_EQ(trampoline->GetLevelTarget(), own);
}

}  // namespace
}  // namespace Pellow::test
