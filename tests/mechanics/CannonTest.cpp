#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "foundation/config/CannonConfig.h"
#include "foundation/config/PlayerConfig.h"
#include "mechanics/Cannon.h"
#include "mechanics/RedirectRule.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

using vb::Vector3;

class CannonTest : public MechanicsFixture {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        config = ConfigFinder::Instance()->CannonConfig();
        ASSERT_NE(config, nullptr);
        saved = {config->CannonRotationDelay, config->BaseRotateSpeed, config->BarrelRotateSpeed,
                 config->BaseTweenEaseType, config->BarrelTweenEaseType, config->RotateBarrelAndBaseAtSameTime,
                 config->PlayerOffsetFromPivot};
        config->CannonRotationDelay = 0.25f;
        config->BaseRotateSpeed = 90;
        config->BarrelRotateSpeed = 90;
        config->BaseTweenEaseType = vb::Ease::Linear;
        config->BarrelTweenEaseType = vb::Ease::Linear;
        config->RotateBarrelAndBaseAtSameTime = false;
        config->PlayerOffsetFromPivot = Vector3::zero();
    }
    void TearDown() override {
        config->CannonRotationDelay = saved.delay;
        config->BaseRotateSpeed = saved.baseSpeed;
        config->BarrelRotateSpeed = saved.barrelSpeed;
        config->BaseTweenEaseType = saved.baseEase;
        config->BarrelTweenEaseType = saved.barrelEase;
        config->RotateBarrelAndBaseAtSameTime = saved.together;
        config->PlayerOffsetFromPivot = saved.offset;
        MechanicsFixture::TearDown();
    }
    Cannon* MakeCannon(CannonMode mode, const std::vector<LevelTarget*>& targets) {
        vb::GameObject* go = vb::SceneFile::InstantiatePrefab("Cannon");
        EXPECT_NE(go, nullptr);
        auto* cannon = go->GetComponent<Cannon>();
        cannon->SetCannonFireMode(mode);
        cannon->SetCannonLevelTargets(targets);
        vb::Engine::Step();  // its Start: the set-up is checked
        return cannon;
    }
    // The barrel's heading in degrees about world up (0 = +z, 90 = +x).
    static float Heading(vb::Transform* t) {
        Vector3 f = t->forward();
        return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
    }
    CannonConfig* config = nullptr;
    struct Saved {
        float delay, baseSpeed, barrelSpeed;
        vb::Ease baseEase, barrelEase;
        bool together;
        Vector3 offset;
    } saved{};
};

// The aiming cycle visits its targets in order and starts again at the first; each aim turns the base
// first, then the barrel, at the configured speed.
TEST_F(CannonTest, AimCycleVisitsTargetsInOrder) {
    std::vector<LevelTarget*> targets = {Target("T0", {10, 0, 0.001f}), Target("T1", {0, 0, 10}),
                                         Target("T2", {-10, 0, 0})};
    Cannon* cannon = MakeCannon(CannonMode::Bullet, targets);
    ASSERT_FALSE(cannon->IsInert());
    EXPECT_EQ(cannon->GetLevelTarget()->NextTarget(), targets[0]) << "aims at the first target from the start";
    cannon->CharacterReady();
    EXPECT_TRUE(cannon->IsAiming());
    std::vector<int> visited;
    for (int i = 0; i < 60 * 12 && visited.size() < 5; ++i) {
        auto it = std::find(targets.begin(), targets.end(), cannon->GetLevelTarget()->NextTarget());
        int index = static_cast<int>(it - targets.begin());
        if (visited.empty() || visited.back() != index) visited.push_back(index);
        vb::Engine::Step();
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1}));
}

// Base first: while the base turns 90 degrees at 90 deg/s the barrel waits, then follows in its turn.
TEST_F(CannonTest, BaseTurnsBeforeTheBarrelAtTheConfiguredSpeed) {
    Cannon* cannon = MakeCannon(CannonMode::Bullet, {Target("East", {10, 1.2f, 0})});
    vb::Transform* base = cannon->BasePivot();
    vb::Transform* barrel = cannon->BarrelPivot();
    ASSERT_NEAR(Heading(base), 0, 1e-3);
    cannon->CharacterReady();
    StepSeconds(0.5f);
    EXPECT_NEAR(Heading(base), 45, 3) << "half way after half of the 1 s turn";
    StepSeconds(0.55f);
    EXPECT_NEAR(Heading(base), 90, 0.5f);
    float barrelRelative = vb::Quaternion::Angle(barrel->rotation(), base->rotation() * vb::Quaternion::identity());
    EXPECT_LT(barrelRelative, 2) << "the barrel has only just begun (it rides on the base)";
    const Vector3 aim = (Vector3(10, 1.2f, 0) - barrel->position()).normalized();
    StepSeconds(0.6f);
    EXPECT_LT(Vector3::Angle(barrel->forward(), aim), 0.5f) << "the barrel looks straight at the target";
    EXPECT_EQ(Cannon::AngleBetween(base->rotation(), base->rotation()), 0) << "no turn takes no time";
}

// Launch velocities by mode: CannonBall follows the aim assist from the seat, Bullet goes straight at
// the target at the fire force, None turns nothing (a zero direction keeps the pivots where they are).
TEST_F(CannonTest, LaunchVelocitiesOfTheModes) {
    LevelTarget* target = Target("Far", {12, 0, 6});
    {
        Cannon* cannon = MakeCannon(CannonMode::CannonBall, {target});
        Vector3 v = cannon->GetFireVelocity();
        EXPECT_NEAR(v.magnitude(), 20, 1e-3);
        // The arc from the seat comes down at the target.
        Vector3 start = cannon->CharacterPointPosition();
        float g = -vb::Physics::gravity().y, best = 1e9f;
        for (float t = 0; t < 8; t += 0.002f) {
            Vector3 p = start + v * t + Vector3(0, -0.5f * g * t * t, 0);
            if (v.y - g * t < 0 && std::fabs(p.y) < 0.6f) best = std::min(best, Vector3::Distance({p.x, 0, p.z}, {12, 0, 6}));
        }
        EXPECT_LT(best, 0.8f);
        EXPECT_LT(Vector3::Distance(cannon->GetNewAxis(), RedirectRule::NewAxis(v)), 1e-4f);
        vb::DestroyImmediate(cannon->gameObject());
    }
    {
        Cannon* cannon = MakeCannon(CannonMode::Bullet, {target});
        Vector3 v = cannon->GetBulletVelocity();
        Vector3 straight = (Vector3(12, 0, 6) - cannon->BarrelPivot()->position()).normalized() * 20;
        EXPECT_LT(Vector3::Distance(v, straight), 1e-3f);
        vb::DestroyImmediate(cannon->gameObject());
    }
    {
        Cannon* cannon = MakeCannon(CannonMode::None, {target});
        cannon->transform()->SetRotation(vb::Quaternion::Euler(0, 40, 0));  // pivots away from identity
        vb::Quaternion base = cannon->BasePivot()->rotation(), barrel = cannon->BarrelPivot()->rotation();
        cannon->CharacterReady();
        StepSeconds(0.5f);
        EXPECT_LT(vb::Quaternion::Angle(cannon->BasePivot()->rotation(), base), 1e-3f);
        EXPECT_LT(vb::Quaternion::Angle(cannon->BarrelPivot()->rotation(), barrel), 1e-3f);
        auto [b, r] = cannon->GetCannonRotationFromDirection(Vector3(1e-7f, 0, 0));
        EXPECT_FALSE(std::isnan(b.x) || std::isnan(r.w));
        EXPECT_LT(vb::Quaternion::Angle(r, barrel), 1e-3f);
    }
}

// A cannon without its own target or without aim targets is reported when it loads and never aims.
TEST_F(CannonTest, BrokenCannonIsReportedAndStaysInert) {
    vb::LogCapture log;
    Cannon* empty = MakeCannon(CannonMode::CannonBall, {});
    EXPECT_TRUE(empty->IsInert());
    EXPECT_EQ(log.Count("Cannon has no LevelTargets setup!", vb::LogLevel::Error), 1);
    empty->CharacterReady();
    vb::Engine::StepFrames(30);
    EXPECT_FALSE(empty->IsAiming());
    EXPECT_EQ(empty->CannonTargetIndex(), 0);

    vb::GameObject* go = vb::GameObject::Create("Bare");
    go->SetActive(false);
    auto* bare = go->AddComponent<Cannon>();
    bare->SetCannonLevelTargets({Target("T", {3, 0, 3})});
    go->SetActive(true);
    vb::Engine::Step();
    EXPECT_TRUE(bare->IsInert());
    EXPECT_EQ(log.Count("LevelTaget component required on: Bare", vb::LogLevel::Error), 1);
    bare->CharacterReady();
    EXPECT_FALSE(bare->IsAiming());
    Vector3 d = bare->GetFireDirection();
    EXPECT_FALSE(std::isnan(d.x));
}

// A reset while aiming stops both turns and the cycle and puts the barrel and the index back.
TEST_F(CannonTest, ResetDuringAimingRestoresTheBarrel) {
    Cannon* cannon = MakeCannon(CannonMode::Bullet, {Target("A", {10, 4, 0}), Target("B", {-10, 4, 0})});
    vb::Quaternion start = cannon->BarrelPivot()->localRotation();
    Vector3 scale = cannon->CannonModel()->localScale();
    cannon->CharacterReady();
    StepSeconds(1.6f);  // the base is round, the barrel half way
    ASSERT_GT(vb::Quaternion::Angle(cannon->BarrelPivot()->localRotation(), start), 1);
    game->OnResetGame.Invoke();
    EXPECT_FALSE(cannon->IsAiming());
    EXPECT_EQ(cannon->CannonTargetIndex(), 0);
    EXPECT_LT(vb::Quaternion::Angle(cannon->BarrelPivot()->localRotation(), start), 1e-3f);
    EXPECT_LT(Vector3::Distance(cannon->CannonModel()->localScale(), scale), 1e-5f);
    StepSeconds(1);
    EXPECT_LT(vb::Quaternion::Angle(cannon->BarrelPivot()->localRotation(), start), 1e-3f) << "nothing turns on";
}

// Entry pose bounds are inclusive, about the barrel's right.
TEST_F(CannonTest, EntryPoseBounds) {
    Cannon* cannon = MakeCannon(CannonMode::CannonBall, {Target("A", {10, 0, 0})});
    PlayerConfig config;
    config.CannonsAllowedPelvisAngle = 30;
    vb::Transform* pelvis = vb::GameObject::Create("Pelvis")->transform();
    vb::Transform* barrel = cannon->BarrelPivot();
    struct Row {
        float angle;
        bool accepted;
    };
    for (Row row : {Row{0, true}, Row{30, true}, Row{-30, true}, Row{31, false}, Row{-31, false}}) {
        SCOPED_TRACE(row.angle);
        // The pelvis's up along the barrel's forward, tilted about the barrel's right.
        Vector3 up = vb::Quaternion::AngleAxis(row.angle, barrel->right()) * barrel->forward();
        pelvis->SetRotation(vb::Quaternion::FromToRotation(Vector3::up(), up));
        EXPECT_EQ(cannon->PelvisAtCorrectCannonAngle(pelvis, config), row.accepted);
    }
}

}  // namespace
}  // namespace Pellow::test

#include "mechanics/SideOnCannonSection.h"

namespace Pellow::test {
namespace {

// The side-on section holds the camera target at its height while a straight shot flies through it,
// and lets go once the figure is out (or was never a straight shot).
TEST_F(CannonTest, SideOnSectionFollowsAStraightShotOnly) {
    LoadFixture("CannonScene.json");
    auto* section = Find("Section")->GetComponent<SideOnCannonSection>();
    vb::Transform* cameraTarget = Find("CameraTarget")->transform();
    section->UpdateSection(Vector3(1, 1, 1), CannonMode::CannonBall);
    EXPECT_FALSE(section->PlayerEntered()) << "a ballistic shot is not followed";
    section->UpdateSection(Vector3(1, 1, 1), CannonMode::Bullet);
    EXPECT_TRUE(section->PlayerEntered());
    EXPECT_LT(Vector3::Distance(cameraTarget->position(), {3, 7.5f, 4}), 1e-5f) << "the target keeps x and z";
    section->UpdateSection(Vector3(20, 1, 1), CannonMode::Bullet);
    EXPECT_FALSE(section->PlayerEntered()) << "out of the volume";
    section->UpdateSection(std::nullopt, CannonMode::Bullet);
    EXPECT_FALSE(section->PlayerEntered());
}

}  // namespace
}  // namespace Pellow::test
