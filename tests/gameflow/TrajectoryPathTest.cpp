/*
 * Checks how the predictor turns a start point and a launch velocity into a list of arcs and a
 * summary of what they met. An arc ends at an object that stops the path, and a trampoline or a
 * cannon can add another arc from there. The course comes from a scene file, while fake components
 * put on its objects give fixed bounce, fire and hoop answers. The fixture also fixes gravity,
 * collider radius, dunk offset and collidable layers, so that results can be worked out by hand.
 * Tests read the returned TrajectoryInfo together with Trajectories, which holds the arcs of the
 * latest calculation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "character/IHoopGrabPoints.h"
#include "character/MechanicHandoffs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "foundation/config/ConfigFinder.h"
#include "gameflow/LevelTarget.h"
#include "gameflow/TrajectoryPredictor.h"
#include "mechanics/LandingSpot.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

using vb::Vector3;

// A trampoline that always bounces the same way.
class FakeTrampoline : public vb::Component, public ITrampolineHandoff {
public:
    Vector3 bounce{3, 12, 0};
    LevelTarget* target = nullptr;
    // Mutable because GetBounceVelocity is const and still has to count its calls. The trampoline
    // test expects exactly one query for its one contact.
    mutable int bounceQueries = 0;
    bool ReadyForBounce() const override { return true; }
    void Bounce() override {}
    bool PelvisAtCorrectTrampolineAngle(const Vector3&, const PlayerConfig&) const override { return true; }
    InjuryType GetInjuryType(const vb::Transform*) const override { return InjuryType{}; }
    Vector3 GetBounceVelocity(const std::optional<Vector3>&) const override {
        ++bounceQueries;
        return bounce;
    }
    Vector3 GetNewAxis(const std::optional<Vector3>&) const override { return Vector3::forward(); }
    LevelTarget* GetLevelTarget() const override { return target; }
};

// A hoop whose centre is its object's position.
class FakeHoop : public vb::Component, public IHoopGrabPoints {
public:
    Vector3 HoopCenter() const override { return transform()->position(); }
    vb::Transform* HandPointCenter() const override { return transform(); }
    Vector3 GetLeftHandGrabPosition(const Vector3&) const override { return {}; }
    Vector3 GetRightHandGrabPosition(const Vector3&) const override { return {}; }
};

// A cannon whose barrel pivot is its own object.
class FakeCannon : public vb::Component, public ICannonHandoff {
public:
    // The cannon test changes this between calculations to go through the three fire modes with
    // one cannon.
    CannonMode mode = CannonMode::CannonBall;
    LevelTarget* target = nullptr;
    void CharacterReady() override {}
    void Fire() override {}
    CannonMode CannonFireMode() const override { return mode; }
    float FireForce() const override { return 10.0f; }
    vb::Transform* CharacterPoint() const override { return transform(); }
    vb::Transform* BarrelPivot() const override { return transform(); }
    Vector3 CannonPosition() const override { return transform()->position(); }
    LevelTarget* GetLevelTarget() const override { return target; }
    // With the fire force of 10 this gives a velocity of about (0, 7.07, 7.07), a shot along +z,
    // at right angles to the incoming path along x.
    Vector3 GetFireDirection() const override { return Vector3(0, 1, 1).normalized(); }
    bool PelvisAtCorrectCannonAngle(const vb::Transform*, const PlayerConfig&) const override { return true; }
    InjuryType GetInjuryType(const vb::Transform*) const override { return InjuryType::None; }
};

class TrajectoryPathTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Gravity and the two configs are shared beyond this fixture, so their values are saved
        // before they are overridden. Saving comes ahead of the scene loading because gtest calls
        // TearDown even when an ASSERT in SetUp fails, and TearDown writes these saved values
        // back.
        _savedGravity = vb::Physics::gravity();
        // With gravity 9 the drop after t seconds is 4.5 * t * t, the term used in the trampoline
        // test.
        vb::Physics::SetGravity({0, -9, 0});
        _player = ConfigFinder::Instance()->PlayerConfig();
        _config = ConfigFinder::Instance()->TrajectoryPredictorConfig();
        _savedRadius = _player->CharacterColliderRadius;
        _savedOffset = _player->DunkPerfectPositionOffset;
        _savedLayers = _config->CollidableLayers;
        _player->CharacterColliderRadius = 0.5f;
        _player->DunkPerfectPositionOffset = {0, 1.5f, -2};
        // The casts see layer 0 and "Water" only. The ground test relies on "UI" being left out of
        // this mask.
        _config->CollidableLayers = (1 << 0) | (1 << vb::Layers::NameToLayer("Water"));

        vb::Json doc;
        std::string error;
        ASSERT_TRUE(vb::SceneFile::ReadJson(vb::test::FixturePath("aim/PredictorCourse.json"), doc, error)) << error;
        std::vector<std::string> errors;
        _roots = vb::SceneFile::Build(doc, "PredictorCourse", vb::SceneManager::CreateScene("PredictorCourse"), errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
        vb::SceneFile::Activate(_roots);
        _predictor = vb::GameObject::Create("Predictor")->AddComponent<TrajectoryPredictor>();
    }
    void TearDown() override {
        _player->CharacterColliderRadius = _savedRadius;
        _player->DunkPerfectPositionOffset = _savedOffset;
        _config->CollidableLayers = _savedLayers;
        vb::Physics::SetGravity(_savedGravity);
        EngineFixture::TearDown();
    }

    static vb::GameObject* Object(const std::string& name) { return vb::GameObject::Find(name); }
    // Only the named course objects take part.
    void Keep(std::initializer_list<const char*> names) {
        for (const char* all : {"Ground", "Glass", "Trampoline", "LandingSpot", "HoopTrigger"}) {
            bool keep = false;
            for (const char* n : names) keep = keep || std::string(n) == all;
            Object(all)->SetActive(keep);
        }
    }
    // Gives the owner a target whose aim point is a separate object. The aim then differs from the
    // owner's own position, and the measured distance shows which of the two was used.
    static LevelTarget* TargetAt(vb::GameObject* owner, const Vector3& aim) {
        auto* aimObject = vb::GameObject::Create(owner->name() + "Aim");
        aimObject->transform()->SetPosition(aim);
        auto* target = owner->AddComponent<LevelTarget>();
        target->SwitchLevelTargetTransform(aimObject->transform());
        return target;
    }

    PlayerConfig* _player = nullptr;
    TrajectoryPredictorConfig* _config = nullptr;
    TrajectoryPredictor* _predictor = nullptr;
    std::vector<vb::GameObject*> _roots;
    Vector3 _savedGravity, _savedOffset;
    float _savedRadius = 0;
    int32_t _savedLayers = 0;
};

// Under gravity 9 this start and launch give a path that moves 5 along x each second, peaks at
// about y = 6.6 after 1.1 s and comes back to y = 0 near x = 11.6. The course tests depend on
// these numbers for what the path meets.
const Vector3 cStart(0, 1, 0);
const Vector3 cLaunch(5, 10, 0);

TEST_F(TrajectoryPathTest, NothingMetKeepsOneFullArc) {
    Keep({});
    TrajectoryInfo info = _predictor->CalculateTrajectoryFrom(cStart, cLaunch, false);
    ASSERT_EQ(_predictor->Trajectories().size(), 1u);
    EXPECT_EQ(info.TrajectoriesCount, 1);
    // An arc that meets nothing runs to its full length. At 0.02 s between samples, 500 points are
    // about 10 s of flight, and the range allows for one extra sample at an end.
    EXPECT_GE(_predictor->Trajectories()[0].TrajectoryPoints.size(), 500u);
    EXPECT_LE(_predictor->Trajectories()[0].TrajectoryPoints.size(), 501u);
    EXPECT_FALSE(_predictor->Trajectories()[0].Broken);
    // 999 is the distance reported as long as no target has been measured, so HitFirstTarget is
    // the flag that tells whether the number means anything.
    EXPECT_EQ(info.DistanceFromPerfect, 999.0f);
    EXPECT_FALSE(info.HitFirstTarget);
}

TEST_F(TrajectoryPathTest, GroundOnTheDefaultLayerEndsTheArcButOtherLayersArePassedThrough) {
    Keep({"Ground", "Glass"});
    _predictor->CalculateTrajectoryFrom(cStart, cLaunch, false);
    ASSERT_EQ(_predictor->Trajectories().size(), 1u);
    const Trajectory& arc = _predictor->Trajectories()[0];
    EXPECT_TRUE(arc.Broken);
    // Through the glass at x = 5 (untagged, layer "Water") and down to the ground top at y = 0.
    const Vector3 last = arc.TrajectoryPoints.back();
    // An arc stopped by the glass would end near x = 5, after about one second. Reaching the
    // ground takes about 2.3 s, or some 115 samples, which is why the size check below allows
    // fewer than 200.
    EXPECT_GT(last.x, 10.0f);
    EXPECT_LT(last.y - _player->CharacterColliderRadius, 0.0f);
    EXPECT_GT(last.y, -1.0f);
    EXPECT_LT(arc.TrajectoryPoints.size(), 200u);

    // The same ground on a layer the casts do not see stops nothing.
    Object("Ground")->SetLayer(vb::Layers::NameToLayer("UI"));
    _predictor->CalculateTrajectoryFrom(cStart, cLaunch, false);
    EXPECT_FALSE(_predictor->Trajectories()[0].Broken);
}

TEST_F(TrajectoryPathTest, TrampolineAddsOneBounceArcAndMeasuresItsTarget) {
    Keep({"Trampoline"});
    vb::GameObject* plate = Object("Trampoline");
    auto* trampoline = plate->AddComponent<FakeTrampoline>();
    trampoline->target = TargetAt(plate, {20, 0, 0});
    TrajectoryInfo info = _predictor->CalculateTrajectoryFrom(cStart, cLaunch, false);

    ASSERT_EQ(_predictor->Trajectories().size(), 2u);
    EXPECT_EQ(info.TrajectoriesCount, 2);
    EXPECT_EQ(info.Jumps, 1);
    EXPECT_EQ(trampoline->bounceQueries, 1);
    const Trajectory& first = _predictor->Trajectories()[0];
    const Trajectory& bounce = _predictor->Trajectories()[1];
    // The bounce starts at the sample after the one whose segment met the plate, and flies as told.
    const float t = static_cast<float>(first.TrajectoryPoints.size()) * 0.02f;
    const Vector3 next = cStart + cLaunch * t + Vector3(0, -4.5f * t * t, 0);
    EXPECT_LT(Vector3::Distance(bounce.StartPoint, next), 1e-3f);
    EXPECT_LT(first.TrajectoryPoints.back().y - _player->CharacterColliderRadius, 0.5f);
    EXPECT_GT(bounce.StartPoint.x, 10.0f);
    EXPECT_LT(bounce.StartPoint.x, 14.0f);
    EXPECT_EQ(bounce.Velocity, trampoline->bounce);
    // The first target is measured from the sample before the contact.
    ASSERT_GE(first.TrajectoryPoints.size(), 2u);
    const Vector3 before = first.TrajectoryPoints[first.TrajectoryPoints.size() - 2];
    EXPECT_TRUE(info.HitFirstTarget);
    // The aim at (20, 0, 0) and the path share z = 0, so the distance is the difference in x
    // alone. The height of the sample does not count.
    EXPECT_NEAR(info.DistanceFromPerfect, 20.0f - before.x, 1e-4f);
    // The bounce leaves through the plate without meeting it again and falls past it.
    EXPECT_FALSE(bounce.Broken);
    // More than 400 points show that the bounce arc flew on for over 8 s, which it could not do if
    // the plate had stopped it at once.
    EXPECT_GT(bounce.TrajectoryPoints.size(), 400u);
}

TEST_F(TrajectoryPathTest, TwentySecondArcIsRefusedWithItsLog) {
    Keep({});
    // A column of 25 plates, each bouncing the path straight up into the next.
    for (int i = 0; i < 25; ++i) {
        auto* plate = vb::GameObject::Create("Plate" + std::to_string(i));
        plate->SetTag("Trampoline");
        plate->SetLayer(vb::Layers::NameToLayer("Water"));
        // The plates stand at heights 3, 6, 9 and so on. A bounce at speed 15 under gravity 9
        // could climb 15 * 15 / 18 = 12.5, far more than the 3 to the next plate, so the path
        // would go on to the top of the column without a limit.
        plate->transform()->SetPosition({0, 3.0f + 3.0f * static_cast<float>(i), 0});
        plate->AddComponent<vb::BoxCollider>()->SetSize({4, 0.2f, 4});
        plate->AddComponent<FakeTrampoline>()->bounce = {0, 15, 0};
    }
    vb::LogCapture log;
    TrajectoryInfo info = _predictor->CalculateTrajectoryFrom({0, 0, 0}, {0, 15, 0}, false);
    // The 21 arcs are the launch and 20 bounces. The last of them still meets the 21st plate,
    // which counts as a jump and logs the warning but adds no further arc; hence 21 jumps as well.
    EXPECT_EQ(info.TrajectoriesCount, 21);
    EXPECT_EQ(_predictor->Trajectories().size(), 21u);
    EXPECT_EQ(info.Jumps, 21);
    EXPECT_EQ(log.Count("Max trajectory count limit reached '20'", vb::LogLevel::Warning), 1);
    // The path stops below the 22nd plate.
    EXPECT_LT(_predictor->Trajectories().back().TrajectoryPoints.back().y, 3.0f + 3.0f * 21);
}

TEST_F(TrajectoryPathTest, CannonContinuesByItsFireMode) {
    Keep({});
    auto* barrel = vb::GameObject::Create("Cannon");
    barrel->SetTag("Cannon");
    barrel->SetLayer(vb::Layers::NameToLayer("Water"));
    barrel->transform()->SetPosition({10, 3, 0});
    barrel->AddComponent<vb::BoxCollider>()->SetSize({2, 2, 2});
    auto* cannon = barrel->AddComponent<FakeCannon>();
    cannon->target = TargetAt(barrel, {10, 3, 40});
    // Only the Bullet mode flies to this target, whose position (30, 2, 0) must then appear as the
    // second point of the new arc.
    auto* next = vb::GameObject::Create("Next")->AddComponent<LevelTarget>();
    next->transform()->SetPosition({30, 2, 0});  // no aim transform: its own position
    cannon->target->SwitchNextLevelTarget(next);

    for (CannonMode mode : {CannonMode::CannonBall, CannonMode::Bullet, CannonMode::None}) {
        cannon->mode = mode;
        TrajectoryInfo info = _predictor->CalculateTrajectoryFrom(cStart, cLaunch, false);
        const auto& arcs = _predictor->Trajectories();
        EXPECT_EQ(info.Canons, 1);
        ASSERT_FALSE(arcs.empty());
        EXPECT_TRUE(arcs[0].Broken);
        const Vector3 hit = arcs[0].TrajectoryPoints.back();
        // The last point of a broken arc belongs to the contact, so the one before it is the last
        // sample in free flight, from which the distance is measured.
        const Vector3 before = arcs[0].TrajectoryPoints[arcs[0].TrajectoryPoints.size() - 2];
        // Entered from above the mouth side: measured against the cannon's own target.
        Vector3 entry = (before - Vector3(10, 3, 0)).normalized();
        ASSERT_TRUE(entry.x > -0.85f && entry.x < -0.3f);
        EXPECT_TRUE(info.HitFirstTarget);
        // The aim (10, 3, 40) lies 40 away in z and 10 - before.x in x. Height is left out here as
        // it is for the trampoline.
        EXPECT_NEAR(info.DistanceFromPerfect, std::sqrt((10 - before.x) * (10 - before.x) + 40 * 40.0f), 1e-3f);
        switch (mode) {
            case CannonMode::CannonBall:
                ASSERT_EQ(arcs.size(), 2u);
                EXPECT_EQ(arcs[1].StartPoint, Vector3(10, 3, 0));
                EXPECT_LT(Vector3::Distance(arcs[1].Velocity, Vector3(0, 1, 1).normalized() * 10.0f), 1e-4f);
                break;
            case CannonMode::Bullet:
                // A straight segment from the hit to the next target, then a fall from there.
                ASSERT_EQ(arcs.size(), 2u);
                EXPECT_EQ(arcs[1].Velocity, Vector3::zero());
                EXPECT_EQ(arcs[1].TrajectoryPoints.at(0), hit);
                EXPECT_EQ(arcs[1].TrajectoryPoints.at(1), Vector3(30, 2, 0));
                // The fall starts from rest at height 2, so it passes -100 after about 4.8 s while
                // x stays at 30.
                EXPECT_LT(arcs[1].TrajectoryPoints.back().y, -100.0f);
                EXPECT_NEAR(arcs[1].TrajectoryPoints.back().x, 30.0f, 1e-4f);
                break;
            case CannonMode::None:
                // The cannon still ends the arc and is counted in Canons, but nothing is fired, so
                // no second arc follows.
                EXPECT_EQ(arcs.size(), 1u);
                break;
        }
    }
}

TEST_F(TrajectoryPathTest, LandingSpotEndsThePathAndSetsItsFields) {
    Keep({"LandingSpot"});
    vb::GameObject* spotObject = Object("LandingSpot");
    {
        // Tagged but without its component: reported, and the path goes on through it.
        vb::LogCapture log;
        TrajectoryInfo info = _predictor->CalculateTrajectoryFrom(cStart, cLaunch, false);
        EXPECT_EQ(log.Count("Object (LandingSpot) with tag landing spot but not LandingSpotComponent",
                            vb::LogLevel::Error), 1);
        EXPECT_FALSE(info.LandingSpot);
        EXPECT_FALSE(_predictor->Trajectories()[0].Broken);
    }
    auto* spot = spotObject->AddComponent<LandingSpot>();
    TargetAt(spotObject, {50, 0, 50});  // the spot's own position is measured, not its aim point
    // Turned to -z first, so that facing +x afterwards can only come from the calculation.
    spotObject->transform()->SetForward({0, 0, -1});
    TrajectoryInfo info = _predictor->CalculateTrajectoryFrom(cStart, cLaunch, false);
    ASSERT_EQ(_predictor->Trajectories().size(), 1u);
    const Trajectory& arc = _predictor->Trajectories()[0];
    EXPECT_TRUE(arc.Broken);
    EXPECT_EQ(info.LandingSpot.get(), spot);
    EXPECT_TRUE(info.HitFirstTarget);
    const Vector3 before = arc.TrajectoryPoints[arc.TrajectoryPoints.size() - 2];
    // The spot stands at x = 12 in the plane of the path. Measuring to the aim point (50, 0, 50)
    // would give a distance of more than 60.
    EXPECT_NEAR(info.DistanceFromPerfect, 12.0f - before.x, 1e-4f);
    // Turned to face the way the path travels, level.
    Vector3 forward = spotObject->transform()->forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
}

TEST_F(TrajectoryPathTest, HoopAcceptsOnlyFallsWithinItsAngle) {
    Keep({"HoopTrigger"});
    vb::Physics::SetGravity({0, 0, 0});  // straight paths, so each case enters at exactly its angle
    vb::GameObject* hoopObject = Object("HoopTrigger");
    hoopObject->AddComponent<FakeHoop>();
    auto* target = hoopObject->AddComponent<LevelTarget>();
    vb::Transform* aim = Object("DunkAim")->transform();
    target->SwitchLevelTargetTransform(aim);
    const Vector3 centre = hoopObject->transform()->position();

    struct Case {
        float degreesFromDown;  // angle between the travel direction and the hoop's downward axis
        // The cases at 70 and 75 degrees lie on either side of the limit: cos 70 is about 0.34 and
        // accepted, cos 75 is about 0.26 and refused.
        bool accepted;
    };
    // dot(up, -direction) = cos(angle) must exceed 0.3 (about 72.5 degrees).
    for (Case c : {Case{0, true}, Case{45, true}, Case{70, true}, Case{75, false}, Case{90, false},
                   Case{135, false}, Case{180, false}}) {
        // An accepted case moves the aim, so it is put back to the centre each time. A refused
        // case must then leave it exactly there.
        aim->SetPosition(centre);
        float a = c.degreesFromDown * vb::Mathf::Deg2Rad;
        // 0 degrees gives (0, -1, 0), straight down; 90 gives (1, 0, 0), level; and 180 gives
        // straight up through the hoop.
        Vector3 direction(std::sin(a), -std::cos(a), 0);
        // Starting 4 units back along the direction makes each path run through the hoop's centre,
        // which it reaches after 0.8 s at speed 5.
        TrajectoryInfo info = _predictor->CalculateTrajectoryFrom(centre - direction * 4.0f, direction * 5.0f, false);
        const Trajectory& arc = _predictor->Trajectories()[0];
        EXPECT_EQ(arc.Broken, c.accepted) << c.degreesFromDown;
        EXPECT_EQ(info.HitFirstTarget, c.accepted) << c.degreesFromDown;
        if (c.accepted) {
            Vector3 dunk = TrajectoryPredictor::CalculateOptimumDunkPosition(centre, direction);
            EXPECT_LT(Vector3::Distance(aim->position(), dunk), 1e-4f) << c.degreesFromDown;
            // Makes sure the aim really moved: the dunk offset (0, 1.5, -2) set by the fixture is
            // 2.5 long, so a result still close to the centre would mean that it had not been
            // applied.
            EXPECT_GT(Vector3::Distance(aim->position(), centre), 1.0f) << c.degreesFromDown;
        } else {
            EXPECT_EQ(aim->position(), centre) << c.degreesFromDown;
            EXPECT_EQ(info.DistanceFromPerfect, 999.0f) << c.degreesFromDown;
        }
    }
}

}  // namespace
}  // namespace Pellow::test
