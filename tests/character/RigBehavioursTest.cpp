/*
 * Checks how the equipped figure's physical side behaves through an attempt: puppet settings,
 * flight, landing, hanging from a hoop, riding a vessel, being hit and being reset. Most tests
 * equip and reset the figure, activate the ragdoll, call one operation on the rig and then read
 * bodies, muscles or joints, stepping the engine where the effect needs simulated time. Frame
 * counts stand for time at 60 steps per second. Small fakes supply the hoop and the vessel, so
 * grab points and attachment poses are known numbers.
 */
#include <gtest/gtest.h>

#include "character/IHoopGrabPoints.h"
#include "character/IVesselRide.h"
#include "character/OutfitIK.h"
#include "character/TargetPosePhysics.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/core/Log.h"
#include "engine/ik/LimbIK.h"
#include "engine/physics/SphereCollider.h"
#include "tests/character/RigFixture.h"

namespace Pellow::test {
namespace {

using RigBehavioursTest = RigFixture;

TEST_F(RigBehavioursTest, PuppetTakesThePhaseSettingsOfAnAttempt) {
    EquipAndReset();
    vb::Puppet* p = rig->Puppet();
    rig->ActivateRagdoll();
    EXPECT_EQ(p->mode(), vb::PuppetMode::Active);
    EXPECT_EQ(p->muscleSpring(), 1000);
    EXPECT_EQ(p->mappingWeight(), 1);
    EXPECT_EQ(p->pinWeight(), 0);
    // The pelvis may turn only about its own x axis; its position stays free.
    EXPECT_TRUE(rig->PelvisTurnsOnlyAboutItsOwnX());
    // Masking with the position bits leaves 0 only if no position axis is frozen, whatever
    // rotation axes are.
    EXPECT_EQ(static_cast<int>(rig->RagdollPelvis()->constraints()) &
                  static_cast<int>(vb::RigidbodyConstraints::FreezePosition),
              0);
    // Only the upper arms take the shoulder weight; the lower arm read below must still be at 1.
    rig->SetShouldersMuscleWeight(0.3f);
    EXPECT_EQ(rig->LeftUpperArmMuscle()->props.muscleWeight, 0.3f);
    EXPECT_EQ(rig->RightUpperArmMuscle()->props.muscleWeight, 0.3f);
    EXPECT_EQ(rig->LeftLowerArmMuscle()->props.muscleWeight, 1.0f);
    // Leg and head collisions are switched off so that the kill has something to switch back on
    // for the legs.
    rig->AllowLegCollisions(false);
    rig->AllowHeadCollision(false);
    EXPECT_FALSE(Body("LeftLowerLeg")->detectCollisions());
    EXPECT_FALSE(Body("Head")->detectCollisions());
    rig->SetKilled();
    EXPECT_EQ(p->muscleWeight(), 0.5f);
    for (const char* leg : {"LeftUpperLeg", "LeftLowerLeg", "RightUpperLeg", "RightLowerLeg"})
        EXPECT_TRUE(Body(leg)->detectCollisions()) << leg;
    // The tuck's mapping weight is read after a step and belongs to the right arm alone; the left
    // hand keeps full mapping.
    vb::Engine::Step();
    const float tuck = ConfigFinder::Instance()->PlayerConfig()->TuckRightArmMappingWeight;
    for (vb::Muscle* m : {rig->RightHandMuscle(), rig->RightUpperArmMuscle(), rig->RightLowerArmMuscle()})
        EXPECT_EQ(m->props.mappingWeight, tuck) << m->name();
    EXPECT_EQ(rig->LeftHandMuscle()->props.mappingWeight, 1.0f);
}

// Whichever way the figure faces, a twist of the flying pelvis about its own up and forward axes is
// taken by nothing, while one about its own right axis turns it: its right axis stays where it was.
TEST_F(RigBehavioursTest, PelvisTurnsOnlyAboutItsOwnSidewaysAxisAtEveryHeading) {
    Equip();
    ASSERT_TRUE(outfit->RigReady());
    // The figure's own flight steps (which steady a stretched pelvis) stay out of it.
    character->SetEnabled(false);
    for (float heading : {0.0f, 45.0f, 90.0f, 180.0f}) {
        SCOPED_TRACE(heading);
        figure->transform()->SetRotation(vb::Quaternion::Euler(0, heading, 0));
        // The reset comes after the new heading is set, so the pelvis takes that heading, and 3
        // units up keeps the figure clear of the ground while it is twisted.
        outfit->Reset(figure->transform()->position() + vb::Vector3(0, 3, 0));
        vb::Engine::StepFrames(10);
        rig->ActivateRagdoll();
        rig->ToggleRagdollGravity(false);
        vb::Engine::Step();
        vb::Rigidbody* pelvis = rig->RagdollPelvis();
        const vb::Vector3 right = pelvis->rotation() * vb::Vector3::right();
        // Confirms that the pelvis really faces the heading under test before its axes are used as
        // the reference.
        EXPECT_LT(vb::Vector3::Angle(right, figure->transform()->right()), 10.0f);
        const vb::Vector3 up = pelvis->rotation() * vb::Vector3::up();
        const vb::Vector3 forward = pelvis->rotation() * vb::Vector3::forward();
        for (int i = 0; i < 10; ++i) {
            // The axes are those from before the loop. That still works as the pelvis turns,
            // because a turn about its right axis keeps the old up and forward in the plane at
            // right angles to it, so they add nothing to the allowed turn.
            pelvis->AddTorque((up + forward) * 5.0f + right * 4.0f, vb::ForceMode::Impulse);
            vb::Engine::Step();
        }
        // Two limits are needed: the right axis may drift by less than 1 degree, and up must have
        // moved by more than 10, so a pelvis that is simply locked fails too.
        const vb::Vector3 rightAfter = pelvis->rotation() * vb::Vector3::right();
        EXPECT_LT(vb::Vector3::Angle(rightAfter, right), 1.0f) << "the pelvis turned off its own sideways axis";
        EXPECT_GT(vb::Vector3::Angle(pelvis->rotation() * vb::Vector3::up(), up), 10.0f)
            << "the turn about its own sideways axis was held";
    }
}

TEST_F(RigBehavioursTest, ShootFreezeAndDampActOnEveryBody) {
    EquipAndReset();
    rig->ActivateRagdoll();
    // Freezing takes gravity off first, so the check after the shot shows that the shot turned it
    // on again.
    rig->FreezeRagdoll();
    for (vb::Rigidbody* rb : rig->RagdollRigidbodies()) EXPECT_FALSE(rb->useGravity());
    rig->ShootRagdoll({1, 2, 3}, true);
    for (vb::Rigidbody* rb : rig->RagdollRigidbodies()) {
        EXPECT_EQ(rb->velocity(), vb::Vector3(1, 2, 3));
        EXPECT_EQ(rb->angularVelocity(), vb::Vector3::zero());
        EXPECT_TRUE(rb->useGravity());
    }
    // Half of (1, 2, 3) is (0.5, 1, 1.5).
    rig->DampenVelocity(0.5f);
    EXPECT_EQ(Body("Head")->velocity(), vb::Vector3(0.5f, 1, 1.5f));
    // The argument is the new speed, not a factor or an increase: the pelvis moves at about 1.87
    // after damping and must then move at 6, still in the same direction.
    rig->ModifyPelvisVelocity(6);
    EXPECT_NEAR(rig->RagdollPelvis()->velocity().magnitude(), 6, 1e-4f);
    EXPECT_NEAR(vb::Vector3::Dot(rig->TravellingDirection(), vb::Vector3(1, 2, 3).normalized()), 1, 1e-5f);
    // The centre of mass is the mass-weighted mean of the bodies; its velocity follows it step by step.
    vb::Vector3 sum;
    float mass = 0;
    for (vb::Rigidbody* rb : rig->RagdollRigidbodies()) {
        sum += rb->worldCenterOfMass() * rb->mass();
        mass += rb->mass();
    }
    EXPECT_LT(vb::Vector3::Distance(rig->GetCenterOfMass(), sum / mass), 1e-4f);
    // Without gravity the bodies keep their 4 units per second, which the velocity of the centre
    // of mass should then show; the wide tolerance of 0.2 allows for it being worked out from
    // positions over steps.
    vb::Physics::SetGravity({0, 0, 0});
    rig->ShootRagdoll({0, 0, 4}, true);
    vb::Engine::StepFrames(3);
    EXPECT_NEAR(rig->CenterOfMassVelocity().z, 4, 0.2f);
}

// A landed figure rides the target-pose sphere: upward speed bled per step for 2 s, horizontal speed
// per frame, while the puppet's mapping fades out and its pin fades in over the landing times.
TEST_F(RigBehavioursTest, LandedFigureIsCarriedByTheTargetPoseBody) {
    EquipAndReset();
    vb::Physics::SetGravity({0, 0, 0});  // the sphere's own damping alone
    // The figure must count as jumped, with the level won and the game running, before it lands,
    // since the clip checked at the end depends on the win.
    character->SetJumped(true);
    character->SetLevelComplete(true);
    character->SetGameState(true, true);
    rig->ActivateRagdoll();
    // The shot has to come before the landing, because the sphere copies the velocity the pelvis
    // has at that moment.
    rig->ShootRagdoll({3, 2, 0}, true);
    const vb::Vector3 at{0, 5, 0};
    rig->Land(at, false);
    TargetPosePhysics* sphere = rig->TargetPosePhysics();
    ASSERT_TRUE(sphere->PhysicsActive());
    EXPECT_EQ(sphere->rigidbody()->velocity(), vb::Vector3(3, 2, 0)) << "takes the pelvis's velocity";
    EXPECT_EQ(sphere->transform()->position(), at);
    // A hand-kept model of the sphere's velocity, cut to nine tenths each frame: x goes 3, 2.7,
    // 2.43 and y goes 2, 1.8, 1.62.
    vb::Vector3 v{3, 2, 0};
    vb::Puppet* p = rig->Puppet();
    float lastPin = p->pinWeight();
    for (int frame = 1; frame <= 30; ++frame) {
        vb::Engine::Step();
        v.x *= 0.9f;
        v.y *= 0.9f;
        ASSERT_NEAR(sphere->rigidbody()->velocity().x, v.x, 1e-3f) << frame;
        ASSERT_NEAR(sphere->rigidbody()->velocity().y, v.y, 1e-3f) << frame;
        // The animated container has to follow the sphere in each frame, or the visible figure
        // would part from the body that carries it.
        ASSERT_LT(vb::Vector3::Distance(rig->AnimatorContainer()->position(), sphere->transform()->position()), 1e-4f);
        EXPECT_GE(p->pinWeight(), lastPin);
        EXPECT_NEAR(p->mappingWeight() + p->pinWeight(), 1, 1e-4f) << "the two blends run together";
        lastPin = p->pinWeight();
    }
    // Thirty frames are half a second, so the blend must be under way but not finished.
    EXPECT_GT(p->pinWeight(), 0.1f);
    EXPECT_LT(p->pinWeight(), 0.9f);
    // With the 30 frames above this makes 125, about 2.08 s, by when both weights must have
    // reached their ends exactly.
    vb::Engine::StepFrames(95);  // past 2 s
    EXPECT_EQ(p->pinWeight(), 1);
    EXPECT_EQ(p->mappingWeight(), 0);
    EXPECT_EQ(rig->ClipPlayer()->current(0)->clip()->name(), "FistBump") << "a won level ends with a fist bump";
}

TEST_F(RigBehavioursTest, TargetPoseSphereSlowsOnlyRisingMotionAndTakesRootMotionAfterOneSecond) {
    EquipAndReset();
    vb::Physics::SetGravity({0, 0, 0});
    TargetPosePhysics* sphere = rig->TargetPosePhysics();
    sphere->transform()->SetPosition({0, 5, 0});
    sphere->EnablePhysics({0, -3, 0});
    vb::Engine::StepFrames(10);
    EXPECT_NEAR(sphere->rigidbody()->velocity().y, -3, 1e-4f) << "a falling sphere is not slowed";
    sphere->rigidbody()->SetVelocity(vb::Vector3::zero());
    vb::Vector3 before = sphere->rigidbody()->position();
    // Only about 11 frames, 0.18 s, have passed since physics was enabled, so this offset must be
    // dropped.
    sphere->ApplyRootMotion({0, 0, 1}, vb::Quaternion::identity());
    vb::Engine::Step();
    EXPECT_LT(vb::Vector3::Distance(sphere->rigidbody()->position(), before), 1e-4f) << "no root motion in the first second";
    // This brings the total to about 66 frames, 1.1 s. The same offset of 1 along z now moves the
    // body by the full unit.
    vb::Engine::StepFrames(55);  // past 1 s
    before = sphere->rigidbody()->position();
    sphere->ApplyRootMotion({0, 0, 1}, vb::Quaternion::identity());
    vb::Engine::Step();
    EXPECT_NEAR(sphere->rigidbody()->position().z - before.z, 1, 1e-3f);
    // A reset hands the sphere back as a kinematic body, so forces cannot move it before physics
    // is enabled again.
    rig->Reset(vb::Vector3::zero());
    EXPECT_FALSE(sphere->PhysicsActive());
    EXPECT_TRUE(sphere->rigidbody()->isKinematic());
}

// A rim at fixed points: the hands sit 0.2 to either side of the centre and 0.2 nearer along z.
// The position passed in is ignored, which is why the tests can pass an empty vector when they ask
// for the expected point.
class FakeHoop : public IHoopGrabPoints {
public:
    vb::Vector3 HoopCenter() const override { return {0, 3, 2}; }
    vb::Transform* HandPointCenter() const override { return nullptr; }
    vb::Vector3 GetLeftHandGrabPosition(const vb::Vector3&) const override { return {-0.2f, 3, 1.8f}; }
    vb::Vector3 GetRightHandGrabPosition(const vb::Vector3&) const override { return {0.2f, 3, 1.8f}; }
};

TEST_F(RigBehavioursTest, HoopGrabHoldsBothHandsAtTheRimAndReleaseLetsGo) {
    EquipAndReset();
    rig->ActivateRagdoll();
    FakeHoop hoop;
    rig->GrabOntoHoop(&hoop, true, true, false);
    vb::ConfigurableJoint* left = character->LeftHandJoint();
    vb::ConfigurableJoint* right = character->RightHandJoint();
    EXPECT_TRUE(rig->IsGrabbingLeftHand());
    EXPECT_TRUE(rig->IsGrabbingRightHand());
    EXPECT_EQ(left->transform()->position(), hoop.GetLeftHandGrabPosition({}));
    EXPECT_EQ(right->transform()->position(), hoop.GetRightHandGrabPosition({}));
    // The joint looks from the grab point to the hoop's centre. For the left hand that is (0.2, 0,
    // 0.2), so its forward axis is about (0.71, 0, 0.71).
    EXPECT_NEAR(vb::Vector3::Dot(left->transform()->forward(), (hoop.HoopCenter() - hoop.GetLeftHandGrabPosition({})).normalized()), 1, 1e-4f);
    EXPECT_EQ(left->connectedBody(), Body("LeftHand"));
    EXPECT_EQ(right->connectedBody(), Body("RightHand"));
    EXPECT_EQ(left->angularYMotion, vb::ConfigurableJointMotion::Locked);
    EXPECT_EQ(left->angularZMotion, vb::ConfigurableJointMotion::Locked);
    OutfitIK* ik = rig->OutfitIK();
    // The arm targets are moved to the rim even though the IK has no weight, so placing a target
    // and using it are separate steps.
    EXPECT_EQ(ik->targetLeftArm()->position(), hoop.GetLeftHandGrabPosition({}));
    EXPECT_EQ(ik->targetRightArm()->position(), hoop.GetRightHandGrabPosition({}));
    EXPECT_EQ(ik->leftArmIK()->positionWeight, 0) << "the IK stays off";
    EXPECT_EQ(rig->ClipPlayer()->current(0)->clip()->name(), "GrabbedHoop");
    character->SetJumped(true);
    EXPECT_FALSE(rig->CharacterReadyForCollision()) << "no deadly hits while hanging";
    rig->ReleaseLeftHand();
    rig->ReleaseRightHand();
    EXPECT_FALSE(rig->IsGrabbing());
    // Releasing a hand must clear its joint's connected body, or the joint would go on holding the
    // hand at the rim.
    EXPECT_EQ(left->connectedBody(), nullptr);
    EXPECT_EQ(right->connectedBody(), nullptr);
}

// What a flight leaves in the figure: the grab joints on the rim with their turn locked, the arms' IK
// targets there, heavier bodies, more drag on the pelvis, weaker shoulders. A reset for a level's first
// attempt takes all of it back to the figure as it was set up; a retry's reset leaves it.
TEST_F(RigBehavioursTest, AResetForALevelsFirstAttemptDropsWhatTheLastFlightLeft) {
    EquipAndReset();
    vb::GameObject* start = vb::GameObject::Create("Start");
    start->transform()->SetPosition({4, 0, 1});
    vb::ConfigurableJoint* left = character->LeftHandJoint();
    // The joint's resting place and the pelvis, mass, drag and shoulder values below are read
    // before the first flight, since afterwards the originals can no longer be read from the
    // figure.
    const vb::Vector3 home = left->transform()->position();
    vb::Rigidbody* pelvis = Body("Pelvis");
    const float mass = pelvis->mass(), drag = pelvis->angularDrag();
    const float shoulders = rig->LeftUpperArmMuscle()->props.muscleWeight;
    // One flight that changes each of the things a reset may have to undo. Both hands let go
    // before the hoop, a local, goes out of scope. Drag is set from the stored value, so a second
    // flight gives drag + 3 again and not drag + 6.
    auto fly = [&] {
        rig->ActivateRagdoll();
        FakeHoop hoop;
        rig->GrabOntoHoop(&hoop, true, true, false);
        rig->ReleaseLeftHand();
        rig->ReleaseRightHand();
        rig->MultiplyMass(1.7f);
        pelvis->SetAngularDrag(drag + 3);
        rig->SetShouldersMuscleWeight(shoulders * 0.3f);
        vb::Engine::StepFrames(5);
    };
    fly();
    // With false the reset is a retry: the joint stays at the rim and the extra drag remains.
    character->Reset(start->transform(), false);
    EXPECT_EQ(left->transform()->position(), FakeHoop().GetLeftHandGrabPosition({})) << "a retry keeps the grab joint";
    EXPECT_EQ(pelvis->angularDrag(), drag + 3);

    fly();
    // With true it is a first attempt. The checks on mass, drag and shoulder weight compare
    // exactly, so the figure must come back to its original values and not merely close to them.
    character->Reset(start->transform(), true);
    EXPECT_EQ(left->transform()->position(), home);
    EXPECT_EQ(left->angularYMotion, vb::ConfigurableJointMotion::Free);
    EXPECT_EQ(left->angularZMotion, vb::ConfigurableJointMotion::Free);
    EXPECT_EQ(left->connectedBody(), nullptr);
    EXPECT_EQ(rig->OutfitIK()->targetLeftArm()->localPosition(), vb::Vector3::zero());
    EXPECT_EQ(pelvis->mass(), mass);
    EXPECT_EQ(pelvis->angularDrag(), drag);
    EXPECT_EQ(rig->LeftUpperArmMuscle()->props.muscleWeight, shoulders);
}

// The flag lets a test offer a vessel that has already let go, and the counter shows whether the
// rig really called back to attach its rider.
class FakeVessel : public IVesselRide {
public:
    bool detached = false;
    int attached = 0;
    bool Detached() const override { return detached; }
    void Attach(HumanoidOutfit*) override { ++attached; }
    void Jump(const vb::Vector3&) override {}
    vb::Vector3 AnimationAttachmentPosition() const override { return {1, 2, 3}; }
    vb::Quaternion PelvisAttachmentRotation() const override { return vb::Quaternion::Euler({0, 90, 0}); }
    std::string AnimationClip() const override { return "Crouch"; }
    float AnimationTransitionSpeed() const override { return 0.2f; }
};

TEST_F(RigBehavioursTest, RidingAVesselCarriesTheModelKinematicallyUntilDetached) {
    EquipAndReset();
    rig->ActivateRagdoll();
    FakeVessel gone;
    gone.detached = true;
    rig->AttachToVessel(&gone);
    EXPECT_FALSE(rig->IsAttachedToVessel()) << "a vessel that has let go takes no rider";
    FakeVessel vessel;
    // The vessel is told of its rider exactly once, and the puppet turns kinematic so that the
    // vessel's pose and not the physics places the model.
    rig->AttachToVessel(&vessel);
    EXPECT_EQ(vessel.attached, 1);
    EXPECT_EQ(rig->Puppet()->mode(), vb::PuppetMode::Kinematic);
    vb::Engine::Step();
    EXPECT_LT(vb::Vector3::Distance(rig->AnimatedModel()->position(), {1, 2, 3}), 1e-4f);
    rig->DetachFromVessel();
    EXPECT_FALSE(rig->IsAttachedToVessel());
    EXPECT_EQ(rig->Puppet()->mode(), vb::PuppetMode::Active);
}

TEST_F(RigBehavioursTest, CollisionReadinessNeedsAnAliveJumpedFigureHalfASecondIn) {
    EquipAndReset();
    struct Row {
        const char* name;
        bool jumped, alive, landed, grabbing;
        int framesSinceJump;
        bool ready;
    };
    // 31 frames are about 0.517 s and 29 about 0.483 s, one on each side of the half second. Each
    // later row differs from the first in a single condition, so a failure names the rule that
    // broke.
    const Row rows[] = {
        {"flying", true, true, false, false, 31, true},
        {"just jumped", true, true, false, false, 29, false},
        {"not jumped", false, true, false, false, 31, false},
        {"dead", true, false, false, false, 31, false},
        {"landed", true, true, true, false, 31, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Setting the jump has to start the clock anew even on a figure that has already jumped:
        // the second row follows 31 frames of the first and still expects not to be ready after 29
        // more.
        character->SetJumped(r.jumped);
        character->SetAlive(r.alive);
        character->SetLanded(r.landed);
        vb::Engine::StepFrames(r.framesSinceJump);
        EXPECT_EQ(rig->CharacterReadyForCollision(), r.ready);
    }
}

// Real hits: the limp figure falls onto the ground; a leg or head contact kills it unless the ground's
// tag is harmless or no game is in progress.
TEST_F(RigBehavioursTest, HeadAndLegHitsReportTheKillAndWhatCausedIt) {
    struct Row {
        const char* name;
        const char* groundTag;
        bool inProgress;
        bool dies;
    };
    for (Row row : {Row{"deadly ground", "Untagged", true, true}, Row{"harmless ground", "Harmless", true, false},
                    Row{"no game in progress", "Untagged", false, false}}) {
        SCOPED_TRACE(row.name);
        // Each row gets a new world by resetting the engine and running the set-up again by hand,
        // so a kill in one row cannot reach the next. Pointers into the old world must not be used
        // past this point; the config is fetched afterwards.
        vb::Engine::Reset();
        SetUp();
        GameConfig* gc = ConfigFinder::Instance()->GameConfig();
        // The list names the tags that do not kill. It is the same in each row; only the ground's
        // own tag differs.
        gc->Tags = {"Harmless"};
        ground->SetTag(row.groundTag);
        figure->transform()->SetPosition({0, 1.5f, 0});
        EquipAndReset();
        character->SetJumped(true);
        character->SetGameState(row.inProgress, false);
        // Waits out the half second after a jump in which hits do not count yet, before the figure
        // is let go.
        vb::Engine::StepFrames(31);
        rig->ActivateRagdoll();
        // With no muscle weight the figure cannot hold its pose and collapses, so it is the
        // simulation that brings head or legs to the ground.
        rig->SetMuscleWeight(0);
        vb::Engine::StepFrames(90);
        // Cleared before the checks, because the branch below leaves the pass early.
        gc->Tags.clear();
        if (!row.inProgress) {
            // Leg hits need a game in progress; a head hit still names what it struck.
            EXPECT_NE(character->lastInjury(), InjuryType::Legs);
            if (!character->Alive()) {
                EXPECT_EQ(rig->LastFailObjectName(), "Ground");
            }
            continue;
        }
        EXPECT_EQ(!character->Alive(), row.dies) << "killed by " << rig->LastFailObjectName();
        // Head or legs may strike first, so either injury is accepted, but the object blamed must
        // be the ground.
        if (row.dies) {
            EXPECT_TRUE(character->lastInjury() == InjuryType::Legs || character->lastInjury() == InjuryType::Head);
            EXPECT_EQ(rig->LastFailObjectName(), "Ground");
        }
    }
}

}  // namespace
}  // namespace Pellow::test
