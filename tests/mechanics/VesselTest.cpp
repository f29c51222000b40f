#include <gtest/gtest.h>

#include <string>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/config/VesselConfig.h"
#include "engine/core/SceneFile.h"
#include "mechanics/PhysicsVolume.h"
#include "mechanics/Trampoline.h"
#include "mechanics/Vessel.h"
#include "mechanics/WendleSplineGenerator.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

constexpr float cStep = 1.0f / 60.0f;

// A riderless vessel (a 1 x 1 x 2 box of mass 1 on the layer "Vessel") with a config of its own.
class VesselTest : public MechanicsFixture {
protected:
    // The game controller sets the world's gravity every frame; a test that chooses its own stops it.
    void NoGameGravity() {
        game->SetEnabled(false);
        vb::Physics::SetGravity({});
    }
    void SetUp() override {
        MechanicsFixture::SetUp();
        config = static_cast<VesselConfig*>(
            vb::AssetDatabase::Add(std::make_unique<VesselConfig>(), "TestVesselConfig"));
    }
    Vessel* MakeVessel(const vb::Vector3& at, bool lockAtStart = false,
                       vb::RigidbodyConstraints constraints = vb::RigidbodyConstraints::None) {
        vb::GameObject* go = vb::GameObject::Create("Vessel");
        go->SetTag("Vessel");
        go->SetLayer(vb::Layers::NameToLayer("Vessel"));
        go->transform()->SetPosition(at);
        go->AddComponent<vb::BoxCollider>()->SetSize({1, 1, 2});
        auto* body = go->AddComponent<vb::Rigidbody>();
        body->SetSleepThreshold(0);
        body->SetConstraints(constraints);
        auto* vessel = go->AddComponent<Vessel>();
        vessel->SetVesselConfig(config);
        vessel->SetLockXZAtStart(lockAtStart);
        vb::Engine::Step();
        return vessel;
    }
    // A straight track along +z from the origin, 20 units long.
    WendleSplineGenerator* StraightTrack() {
        auto* generator = vb::GameObject::Create("Track")->AddComponent<WendleSplineGenerator>();
        generator->SetTrackType(WendleTrackType::SplineOnly);
        generator->SetPath({{0, 0, 0}, {0, 0, 20}});
        vb::Engine::Step();
        return generator;
    }
    VesselConfig* config = nullptr;
};

// How old a contact may be and still count.
TEST_F(VesselTest, ContactWindows) {
    NoGameGravity();
    Vessel* vessel = MakeVessel({0, 5, 0});
    WendleSplineGenerator* track = StraightTrack();
    struct Row {
        const char* name;
        float groundAge, waterAge, trackAge;
        bool ground, water, track;
    };
    for (Row row : {Row{"fresh", 0.0f, 0.0f, 0.0f, true, true, true},
                    Row{"just inside", 0.099f, 0.199f, 0.19f, true, true, true},
                    Row{"ground at 0.11 s is over", 0.11f, 0.199f, 0.19f, false, true, true},
                    Row{"water at 0.21 s is over, a track at 0.2 s is already dropped", 0.05f, 0.21f, 0.2f, true,
                        false, false}}) {
        SCOPED_TRACE(row.name);
        const double now = vb::Time::exactTime();
        vessel->SetSpline(track);
        vessel->SetContactTimes(now - row.groundAge, now - row.waterAge, now - row.trackAge);
        vessel->SetDepthBeforeSubmerged(vessel->transform()->position().y);
        EXPECT_EQ(vessel->HasWheelsOnGround(), row.ground);
        EXPECT_EQ(vessel->IsInWater(), row.water);
        vessel->FixedUpdate();
        EXPECT_EQ(vessel->OnSpline(), row.track);
        EXPECT_EQ(vessel->LastSpline(), track) << "the last track is kept";
    }
}

// In water the vessel is pushed towards the height it entered at: buoyancy (depth - height) x 3 x g
// as an acceleration, after the vertical speed lost 20 %.
TEST_F(VesselTest, BuoyancyPullsTowardsTheEntryHeight) {
    Vessel* vessel = MakeVessel({0, 5, 0});
    vb::Rigidbody* body = vessel->Rigidbody();
    struct Row {
        float depth, startVy;
    };
    for (Row row : {Row{6.0f, 0.0f}, Row{4.0f, 0.0f}, Row{5.0f, 2.0f}}) {
        SCOPED_TRACE(row.depth);
        body->SetPosition({0, 5, 0});
        body->SetVelocity({0, row.startVy, 0});
        body->SetAngularVelocity({});
        vessel->SetContactTimes(-100, vb::Time::time() + 1, -100);
        vessel->SetDepthBeforeSubmerged(row.depth);
        vb::Engine::Step();
        // The game controller sets the world's gravity every frame.
        const float g = -vb::Physics::gravity().y;
        ASSERT_GT(g, 1.0f);
        const float lift = (row.depth - 5.0f) * config->DisplacementAmount * g;
        EXPECT_NEAR(body->velocity().y, row.startVy * (1 - config->WaterYDamping) + (lift - g) * cStep, 2e-3f);
    }
}

// A vessel falling into a water volume floats at the height it entered the water at.
TEST_F(VesselTest, EntersWaterAndFloatsAtItsEntryHeight) {
    vb::GameObject* water = vb::GameObject::Create("Water");
    water->SetTag("WaterVolume");
    water->transform()->SetPosition({0, -5, 0});
    auto* box = water->AddComponent<vb::BoxCollider>();
    box->SetSize({40, 10, 40});
    box->SetIsTrigger(true);
    water->AddComponent<PhysicsVolume>();
    Vessel* vessel = MakeVessel({0, 3, 0});
    StepSeconds(1.0f);
    ASSERT_TRUE(vessel->IsInWater());
    const float entry = vessel->DepthBeforeSubmerged();
    EXPECT_GT(entry, -0.2f);
    EXPECT_LT(entry, 0.6f) << "taken when the hull first touched the surface at 0";
    StepSeconds(4.0f);
    // It settles where the push back towards the entry height carries its weight: 1 / DisplacementAmount
    // below it.
    EXPECT_NEAR(vessel->transform()->position().y, entry - 1.0f / config->DisplacementAmount, 0.1f);
    EXPECT_LT(std::fabs(vessel->Rigidbody()->velocity().y), 0.5f);
    EXPECT_FLOAT_EQ(vessel->DepthBeforeSubmerged(), entry) << "staying in the water keeps the floating height";
}

// Snapping to the track acts only away from its ends and halves the sideways offset at once.
TEST_F(VesselTest, SnapsToTheTrackOnlyAwayFromItsEnds) {
    NoGameGravity();
    Vessel* vessel = MakeVessel({0, 5, 0});
    WendleSplineGenerator* track = StraightTrack();
    struct Row {
        float percent;
        float expectedX;
    };
    for (Row row : {Row{0.03f, 1.0f}, Row{0.045f, 1.0f}, Row{0.06f, 0.5f}, Row{0.5f, 0.5f}, Row{0.94f, 0.5f},
                    Row{0.955f, 1.0f}, Row{0.97f, 1.0f}}) {
        SCOPED_TRACE(row.percent);
        // A fresh vessel each time: the eased correction carries over between steps.
        vb::DestroyImmediate(vessel->gameObject());
        vessel = MakeVessel(track->TrackPathSpline().Evaluate(row.percent) + vb::Vector3(1, 0.5f, 0));
        vessel->SetSpline(track);
        vessel->SetContactTimes(-100, -100, vb::Time::time());
        vessel->FixedUpdate();
        EXPECT_NEAR(vessel->Rigidbody()->position().x, row.expectedX, 1e-4f);
        if (row.expectedX != 1.0f) {
            EXPECT_LT(vb::Vector3::Distance(vessel->SplineUp(), vb::Vector3::up()), 1e-4f);
            EXPECT_LT(vb::Quaternion::Angle(vessel->InternalAxis(), vb::Quaternion::identity()), 0.01f);
        }
    }
}

// The flip torque turns about the vessel's right: against it for Backwards, with it for Forwards; none
// once spinning faster than FlipSpeedMax, though the flipping drag is still set.
TEST_F(VesselTest, FlipSenseAndSpeedLimit) {
    NoGameGravity();
    config->FlippingAngularDrag = 0.25f;
    struct Row {
        FlipDirection direction;
        vb::Vector3 startSpin;
        float sign;
    };
    for (Row row : {Row{FlipDirection::Backwards, {}, -1}, Row{FlipDirection::Forwards, {}, 1},
                    Row{FlipDirection::Forwards, {0, 11, 0}, 0}}) {
        SCOPED_TRACE(static_cast<int>(row.direction));
        Vessel* vessel = MakeVessel({0, 5, 0});
        vessel->transform()->SetRotation(vb::Quaternion::Euler(0, 30, 0));
        vessel->SetInternalAxis(vessel->transform()->rotation());
        vessel->SetFlipDirection(row.direction);
        vb::Rigidbody* body = vessel->Rigidbody();
        body->SetAngularDrag(0);
        body->SetMaxAngularVelocity(50);
        body->SetAngularVelocity(row.startSpin);
        const vb::Vector3 right = vessel->transform()->right();
        vessel->Flip();
        EXPECT_FLOAT_EQ(body->angularDrag(), 0.25f);
        body->SetAngularDrag(0);
        vb::Engine::Step();
        const float about = vb::Vector3::Dot(body->angularVelocity() - row.startSpin, right);
        if (row.sign == 0)
            EXPECT_NEAR(about, 0, 1e-3f);
        else
            EXPECT_GT(about * row.sign, 0.01f);
        vb::DestroyImmediate(vessel->gameObject());
    }
}

// After a reset a vessel locked at its start stands still and kinematic at its start pose.
TEST_F(VesselTest, ResetPutsItBackAtItsStartPose) {
    Vessel* vessel = MakeVessel({2, 1, 3}, true);
    vessel->transform()->SetRotation(vb::Quaternion::Euler(0, 40, 0));
    game->OnResetGame.Invoke();
    vb::Rigidbody* body = vessel->Rigidbody();
    ASSERT_TRUE(body->isKinematic());
    body->SetIsKinematic(false);
    body->SetVelocity({3, 4, 5});
    body->SetAngularVelocity({1, 1, 1});
    StepSeconds(0.5f);
    game->OnResetGame.Invoke();
    vb::Engine::StepFrames(3);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_LT(vb::Vector3::Distance(vessel->transform()->position(), {2, 1, 3}), 1e-4f);
    EXPECT_LT(vb::Quaternion::Angle(vessel->transform()->rotation(), vb::Quaternion::identity()), 0.01f);
    EXPECT_EQ(body->velocity(), vb::Vector3::zero());
    EXPECT_FALSE(vessel->Detached());
    EXPECT_FALSE(vessel->OnSpline());
}

// A reset forgets everything the last ride left on the vessel (its contacts, tracks, input, easing and
// the freedom a rider's landing gave its body), so that the next attempt rides as the first did.
TEST_F(VesselTest, ResetForgetsTheLastRide) {
    NoGameGravity();
    Vessel* vessel = MakeVessel({0, 5, 0}, true, vb::RigidbodyConstraints::FreezeRotationY);
    vb::Rigidbody* body = vessel->Rigidbody();
    game->OnResetGame.Invoke();
    // The ride: a landing frees the body, the track, ground and water are touched, the player holds.
    body->SetIsKinematic(false);
    body->SetConstraints(vb::RigidbodyConstraints::None);
    WendleSplineGenerator* track = StraightTrack();
    vessel->transform()->SetPosition({0.5f, 0, 10});
    vessel->SetSpline(track);
    vessel->SetContactTimes(vb::Time::exactTime(), vb::Time::exactTime(), vb::Time::exactTime());
    vessel->SetDepthBeforeSubmerged(3);
    vessel->InputDown();
    vessel->SnapToSpline();
    ASSERT_NE(vessel->ProjectedEased(), vb::Vector3::zero());
    vessel->Jump({0, 1, 0});

    game->OnResetGame.Invoke();
    EXPECT_EQ(body->constraints(), vb::RigidbodyConstraints::FreezeRotationY) << "as the level built it";
    EXPECT_FALSE(vessel->HasWheelsOnGround());
    EXPECT_FALSE(vessel->IsInWater());
    EXPECT_GT(vessel->TimeSinceSplineCollision(), Vessel::cTrackWindow);
    EXPECT_GT(vessel->TimeSinceJump(), Vessel::cTrampolineWindow);
    EXPECT_EQ(vessel->LastSpline(), nullptr);
    EXPECT_FALSE(vessel->HasMoveInput());
    EXPECT_EQ(vessel->ProjectedEased(), vb::Vector3::zero());
    EXPECT_EQ(vessel->SplineUp(), vb::Vector3::up());
    EXPECT_EQ(vessel->DepthBeforeSubmerged(), 0.0f);
}

// A riderless vessel on the ground gets the on-ground extra gravity only once it has been left.
TEST_F(VesselTest, ExtraGravityOnlyOnceRiddenOrLeft) {
    NoGameGravity();
    Vessel* vessel = MakeVessel({0, 5, 0});
    vb::Rigidbody* body = vessel->Rigidbody();
    vessel->SetContactTimes(vb::Time::time() + 1, -100, -100);
    vb::Engine::Step();
    EXPECT_NEAR(body->velocity().y, 0, 1e-5f) << "an empty vessel is only a body";
    vessel->Detach(nullptr);
    EXPECT_TRUE(vessel->Detached());
    vessel->SetContactTimes(vb::Time::time() + 1, -100, -100);
    vb::Engine::Step();
    EXPECT_NEAR(body->velocity().y, -config->ExtraGravityOnGround * cStep, 1e-4f);
    vessel->SetContactTimes(-100, -100, -100);
    body->SetVelocity({});
    vb::Engine::Step();
    EXPECT_NEAR(body->velocity().y, -config->ExtraGravity * cStep, 1e-4f);
}

// The drive pushes along the vessel's forward below the top speed (level in water, with the added
// torque), and marks the step as driving either way; the brake takes its percentage off the level speed.
TEST_F(VesselTest, DriveAndBrakeOnGroundAndInWater) {
    NoGameGravity();
    config->AccelerationSpeed = 12;
    config->WaterAccelerationSpeed = 6;
    config->MaxSpeed = 20;
    config->WaterMaxSpeed = 8;
    config->AddedWaterTorque = {0, 3, 0};
    struct Row {
        const char* name;
        bool water;
        vb::Vector3 startVelocity;
        vb::Vector3 push;  // expected velocity change over one step of mass 1
        bool turns;
    };
    const vb::Quaternion nose = vb::Quaternion::Euler(30, 0, 0);  // pitched 30 degrees nose down
    const vb::Vector3 forward = nose * vb::Vector3::forward();
    for (Row row : {Row{"ground", false, {}, forward * 12 * cStep, false},
                    Row{"ground at top speed", false, {0, 0, 20}, {}, false},
                    Row{"water drops the vertical push", true, {}, vb::Vector3(forward.x, 0, forward.z) * 6 * cStep, true},
                    Row{"water at its own top speed", true, {8, 0, 0}, {}, true}}) {
        SCOPED_TRACE(row.name);
        Vessel* vessel = MakeVessel({0, 5, 0});
        vessel->transform()->SetRotation(nose);
        vessel->SetInternalAxis(nose);
        vb::Rigidbody* body = vessel->Rigidbody();
        body->SetVelocity(row.startVelocity);
        vessel->SetContactTimes(-100, row.water ? vb::Time::time() + 1 : -100, -100);
        vessel->SetDepthBeforeSubmerged(5);
        vessel->Accelerate();
        EXPECT_TRUE(vessel->Accelerating());
        vessel->Rigidbody()->SetAngularDrag(0);
        vb::Engine::Step();
        const vb::Vector3 dv = body->velocity() - row.startVelocity;
        if (!row.water) EXPECT_LT(vb::Vector3::Distance(dv, row.push), 1e-3f);
        else EXPECT_LT(vb::Vector3::Distance({dv.x, 0, dv.z}, {row.push.x, 0, row.push.z}), 1e-3f);
        EXPECT_EQ(body->angularVelocity().y > 1e-3f, row.turns && row.push != vb::Vector3::zero());
        vb::DestroyImmediate(vessel->gameObject());
    }
    Vessel* vessel = MakeVessel({0, 5, 0});
    vessel->Rigidbody()->SetVelocity({10, 4, -10});
    vessel->Brake();
    EXPECT_LT(vb::Vector3::Distance(vessel->Rigidbody()->velocity(), {9, 4, -9}), 1e-4f);
}

// For half a second after a jump a trampoline within 3 units throws the vessel again (and restarts the
// half second); later, or out of reach, it does not.
TEST_F(VesselTest, TrampolinesReJumpOnlyJustAfterAJump) {
    NoGameGravity();
    auto* pad = vb::SceneFile::InstantiatePrefab("Trampoline")->GetComponentInChildren<Trampoline>(true);
    ASSERT_NE(pad, nullptr);
    const vb::Vector3 bounce = pad->GetBounceDirection(std::nullopt, false) * pad->BounceForce();
    ASSERT_GT(bounce.magnitude(), 1.0f);
    Vessel* vessel = MakeVessel({0, 30, 0});
    vb::Rigidbody* body = vessel->Rigidbody();
    struct Row {
        const char* name;
        float sinceJump;
        vb::Vector3 at;
        bool reJumps;
    };
    for (Row row : {Row{"just after, in reach", 0, {0, 1.5f, 0}, true},
                    Row{"just after, out of reach", 0, {0, 1.5f, 5}, false},
                    Row{"0.6 s after, in reach", 0.6f, {0, 1.5f, 0}, false}}) {
        SCOPED_TRACE(row.name);
        body->SetPosition({0, 30, 0});
        vessel->Jump({0, 0, 1});
        StepSeconds(row.sinceJump);
        body->SetPosition(row.at);
        body->SetVelocity({0, 0, 1});
        vb::Engine::Step();
        if (row.reJumps) {
            EXPECT_LT(vb::Vector3::Distance(body->velocity(), bounce), 0.05f);
            EXPECT_NEAR(vessel->TimeSinceJump(), 0, 1e-4f) << "the window starts again";
        } else {
            EXPECT_LT(vb::Vector3::Distance(body->velocity(), {0, 0, 1}), 0.05f);
        }
    }
}

}  // namespace
}  // namespace Pellow::test
