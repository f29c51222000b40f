/*
 * Tests a ragdoll whose physics bodies shadow the bones of an animated humanoid: how it is built,
 * how it follows or holds the animated pose, and how its motion is shown on the skeleton. Most
 * tests create a Figure, start a clip or switch the puppet to Active, run frames, and compare each
 * muscle's rigidbody with its target bone. Order matters within a frame, since the bodies move to
 * the pose left by the previous frame's animation. Gravity and the fixed step are global, so the
 * fixture sets them before each test and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/puppet/PuppetTestScene.h"
#include "tests/support/EngineFixture.h"

namespace vb::test {
namespace {

class PuppetTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Time::SetFixedDeltaTime(1.0f / 60.0f);  // one physics step per frame
        Physics::SetGravity({0, -9.81f, 0});
    }
    // The spin test leaves gravity at zero, and the tests here run at 1/60 s, so both values are
    // put back before the base fixture tears down.
    void TearDown() override {
        Physics::SetGravity({0, -9.81f, 0});
        Time::SetFixedDeltaTime(0.02f);
        EngineFixture::TearDown();
    }
};

TEST_F(PuppetTest, HumanoidBuildsNamedBodiesAndJointsOnceSetUp) {
    GameObject* root = SceneFile::InstantiatePrefab("Humanoid");
    ASSERT_NE(root, nullptr);
    auto* puppet = root->GetComponentInChildren<Puppet>();
    ASSERT_NE(puppet, nullptr);
    EXPECT_FALSE(puppet->initiated()) << "built at Start, not when instantiated";
    Engine::Step();
    ASSERT_TRUE(puppet->initiated());
    // The order is checked too, because muscles are addressed by index: muscle 6, used by the
    // kinematic test, is LeftHand.
    const std::vector<std::string> expected = {
        "Pelvis", "Spine", "SpineThree", "Head", "LeftUpperArm", "LeftLowerArm", "LeftHand", "RightUpperArm",
        "RightLowerArm", "RightHand", "LeftUpperLeg", "LeftLowerLeg", "RightUpperLeg", "RightLowerLeg"};
    ASSERT_EQ(puppet->muscleCount(), static_cast<int>(expected.size()));
    float mass = 0;
    for (int i = 0; i < puppet->muscleCount(); ++i) {
        Muscle* m = puppet->muscle(i);
        EXPECT_EQ(m->name(), expected[i]);
        ASSERT_NE(m->rigidbody(), nullptr) << m->name();
        ASSERT_NE(m->joint(), nullptr) << m->name();
        EXPECT_EQ(m->gameObject()->name(), expected[i]);
        EXPECT_EQ(m->target()->name(), expected[i]);
        Muscle* parent = puppet->muscle(m->parentIndex());
        // A muscle whose parent lookup gives null, as for the root of the chain, must have a joint
        // connected to no body.
        EXPECT_EQ(m->joint()->connectedBody(), parent ? parent->rigidbody() : nullptr) << m->name();
        if (parent) {
            EXPECT_EQ(m->transform()->parent(), parent->transform()) << "bodies nest like the skeleton";
        }
        EXPECT_LT(Vector3::Distance(m->rigidbody()->position(), m->target()->position()), 1e-4f) << m->name();
        mass += m->rigidbody()->mass();
        // The bone, the physics object and the name must all lead back to the same muscle.
        EXPECT_EQ(puppet->GetMuscle(m->target()), m);
        EXPECT_EQ(puppet->GetMuscle(m->transform()), m);
        EXPECT_EQ(puppet->GetMuscle(m->name()), m);
    }
    EXPECT_NEAR(mass, 60.2f, 0.01f);
    EXPECT_EQ(puppet->GetMuscle("LeftLowerLeg")->colliders().size(), 2u) << "the foot rides on the shin";
    EXPECT_EQ(puppet->GetMuscle("LeftToe"), nullptr);
    for (const char* marker : {"HeldPropPoint", "CenterOfMass", "HeadTop", "ItemsHolder", "CameraStorePosition"}) {
        bool found = false;
        root->transform()->Find("Model")->gameObject()->Visit([&](GameObject* go) {
            // Once true, found stays true, so objects visited after the match cannot clear it.
            found = found || go->name() == marker;
            return !found;
        });
        EXPECT_TRUE(found) << marker;
    }
}

TEST_F(PuppetTest, KinematicBodiesFollowTheAnimatedPoseEveryStep) {
    Figure f;
    ASSERT_TRUE(f.puppet->initiated());
    f.player->Play("Celebrate", 0)->SetEndAction(nullptr);
    Transform* model = f.root->transform()->Find("Model");
    float moved = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // The pose read after the last frame's animation is where every body must be after this step.
        std::vector<Vector3> positions;
        std::vector<Quaternion> rotations;
        // Captured before the step because Engine::Step also advances the animation; read
        // afterwards, the targets would already belong to the next pose.
        for (int i = 0; i < f.puppet->muscleCount(); ++i) {
            positions.push_back(f.puppet->muscle(i)->targetPosition());
            rotations.push_back(f.puppet->muscle(i)->targetRotation());
        }
        // Turns the model 3 degrees more each frame, after the capture. The bodies must still land
        // on the captured pose and take up this turn one step later.
        model->SetLocalRotation(Quaternion::Euler(0, frame * 3.0f, 0));
        Engine::Step();
        for (int i = 0; i < f.puppet->muscleCount(); ++i) {
            Rigidbody* rb = f.puppet->muscle(i)->rigidbody();
            ASSERT_LT(Vector3::Distance(rb->position(), positions[i]), 1e-4f) << f.puppet->muscle(i)->name();
            ASSERT_LT(Quaternion::Angle(rb->rotation(), rotations[i]), 0.05f) << f.puppet->muscle(i)->name();
        }
        // Adds up the left hand's travel from one frame's pose to the next. Without this, a clip
        // that never moved would pass the comparisons above.
        moved += Vector3::Distance(positions[6], f.puppet->muscle(6)->targetPosition());
    }
    EXPECT_GT(moved, 1.0f) << "the left hand went somewhere";
}

TEST_F(PuppetTest, ActiveMusclesHoldThePoseAndWeightZeroGoesLimp) {
    // The figure hangs by its pelvis from a hook (a kinematic pelvis body), tucked, spring 1000.
    struct Case {
        float muscleWeight;
        bool holds;
    };
    for (const Case& c : {Case{1.0f, true}, Case{0.0f, false}}) {
        Engine::Reset();
        Time::SetFixedDeltaTime(1.0f / 60.0f);  // the reset put the default step back
        Figure f;
        ASSERT_TRUE(f.puppet->initiated());
        f.player->Play("Flip", 0);
        // Lets the clip reach its tucked pose while the bodies still follow it, so the switch to
        // Active starts from the tuck.
        Engine::StepFrames(3);
        f.puppet->SetMode(PuppetMode::Active);
        f.puppet->SetPinWeight(0);
        f.puppet->SetMuscleSpring(1000);
        // Pin weight and spring are the same in both cases, which leaves the muscle weight as the
        // one difference between holding and going limp.
        f.puppet->SetMuscleWeight(c.muscleWeight);
        // Gravity does not move a kinematic body, so the pelvis stays put while the rest hangs
        // from it.
        f.Body("Pelvis")->SetIsKinematic(true);
        Engine::StepFrames(120);
        std::string worst;
        // The two limits lie far apart, so a half-held pose with an error of 30, say, fails
        // whichever case it turns up in.
        float error = f.MaxJointError(&worst);
        if (c.holds) {
            EXPECT_LT(error, 10.0f) << worst;
        } else {
            EXPECT_GT(error, 60.0f) << "limp: gravity straightens the tuck";
        }
    }
}

TEST_F(PuppetTest, RootSpinDriveTurnsTheBodyUpToItsTarget) {
    // Unbounded, the whole figure reaches the 6 rad/s target; capped at 1 N·m it turns, but stays far
    // below the target in the same time.
    struct Case {
        float maxTorque;
        bool reaches;
    };
    for (const Case& c : {Case{10000, true}, Case{1, false}}) {
        Engine::Reset();
        Time::SetFixedDeltaTime(1.0f / 60.0f);
        // Without gravity or ground, the figure's spin comes from the root drive and not from
        // falling or contact.
        Physics::SetGravity({0, 0, 0});
        Figure f;
        f.player->Play("Flip", 0);
        Engine::StepFrames(2);
        f.puppet->SetMode(PuppetMode::Active);
        f.puppet->SetPinWeight(0);
        f.puppet->SetMuscleSpring(1000);
        f.puppet->SetRootSpin({6, 0, 0}, c.maxTorque, 200);
        // The whole figure's spin: the mass-weighted mean of its bodies' (the pelvis sways on its spine).
        auto figureSpin = [&] {
            // Sums spin times mass about x and divides by the total mass: 10 kg at 6 rad/s and 30
            // kg at 2 rad/s give (60 + 60) / 40 = 3, so a light, fast hand hardly counts.
            float sum = 0, mass = 0;
            for (int i = 0; i < f.puppet->muscleCount(); ++i) {
                Rigidbody* rb = f.puppet->muscle(i)->rigidbody();
                sum += rb->angularVelocity().x * rb->mass();
                mass += rb->mass();
            }
            return sum / mass;
        };
        // The spin is sampled after one second and again after two, so the capped case can show
        // that it was already turning at the halfway mark.
        Engine::StepFrames(60);
        float half = figureSpin();
        Engine::StepFrames(60);
        float spin = figureSpin();
        if (c.reaches) {
            EXPECT_NEAR(spin, 6.0f, 0.6f);
        } else {
            EXPECT_LT(spin, 4.0f);
            EXPECT_GT(spin, 0.3f);
            EXPECT_GT(half, 0.1f) << "it turns from the start";
        }
        // The tolerance grows with the spin, from 0.4 at 1 rad/s to 1.4 at 6 rad/s, leaving room
        // for the pelvis to sway against the spine.
        EXPECT_NEAR(f.Body("Pelvis")->angularVelocity().x, spin, 0.2f + spin * 0.2f) << "the pelvis leads the body";
    }
}

TEST_F(PuppetTest, TeleportMovesTheRagdollOntoThePoseThereWithoutExploding) {
    MakeGround();
    Figure f;
    f.puppet->SetMode(PuppetMode::Active);
    f.puppet->SetPinWeight(0);
    f.puppet->SetMuscleSpring(1000);
    // Throws the bodies up and forward, so the teleport has both displacement and speed to clear.
    for (int i = 0; i < f.puppet->muscleCount(); ++i) f.puppet->muscle(i)->rigidbody()->SetVelocity({0, 3, 8});
    Engine::StepFrames(20);
    f.puppet->Teleport({5, 0, -3}, Quaternion::Euler(0, 90, 0));
    Muscle* pelvis = f.puppet->rootMuscle();
    // Checked before another step runs: Teleport itself must move the bodies and stop them. The
    // pelvis stands 1 above the root and on its turning axis, so the 90 degree yaw does not shift
    // it sideways.
    EXPECT_LT(Vector3::Distance(pelvis->rigidbody()->position(), {5, 1, -3}), 1e-3f);
    EXPECT_LT(pelvis->rigidbody()->velocity().magnitude(), 1e-4f);
    Engine::StepFrames(10);
    for (int i = 0; i < f.puppet->muscleCount(); ++i) {
        Rigidbody* rb = f.puppet->muscle(i)->rigidbody();
        // Ten frames of free fall add about 1.6 m/s and 0.14 m, so sagging stays within both
        // limits, while joints snapping back from a stretched pose would exceed them.
        EXPECT_LT(rb->velocity().magnitude(), 3.0f) << f.puppet->muscle(i)->name();
        EXPECT_LT(Vector3::Distance(rb->position(), f.puppet->muscle(i)->targetPosition()), 0.5f) << f.puppet->muscle(i)->name();
    }
}

TEST_F(PuppetTest, MappingShowsTheRagdollAndTheAnimationComesBackAfter) {
    MakeGround();
    Figure f;
    Transform* pelvisBone = f.puppet->rootMuscle()->target();
    f.puppet->SetMode(PuppetMode::Active);
    f.puppet->SetPinWeight(0);
    f.puppet->SetMuscleWeight(0);
    f.puppet->SetMappingWeight(1);
    for (int i = 0; i < f.puppet->muscleCount(); ++i) f.puppet->muscle(i)->rigidbody()->SetVelocity({0, 0, 2});
    Engine::StepFrames(60);
    Rigidbody* body = f.Body("Pelvis");
    EXPECT_GT(Vector3::Distance(body->position(), {0, 1, 0}), 0.3f) << "the limp ragdoll went off";
    // The bone is the visible skeleton's and the body is the ragdoll's; full mapping must place
    // one exactly on the other.
    EXPECT_LT(Vector3::Distance(pelvisBone->position(), body->position()), 1e-4f) << "mapping 1 shows the body";
    f.puppet->SetMappingWeight(0);
    Engine::Step();
    // One frame is enough to return to the animated height, so mapping must not have left the
    // ragdoll's pose behind in the animated one.
    EXPECT_NEAR(pelvisBone->position().y, 1.0f, 1e-4f) << "mapping 0 shows the animated pose, unharmed";
    // Mapping goes back to 1 before the mode changes, so the animated pose seen next is due to
    // Disabled and not to a zero weight.
    f.puppet->SetMappingWeight(1);
    f.puppet->SetMode(PuppetMode::Disabled);
    Engine::Step();
    EXPECT_NEAR(pelvisBone->position().y, 1.0f, 1e-4f) << "disabled: only animation shows";
    EXPECT_FALSE(body->detectCollisions());
}

}  // namespace
}  // namespace vb::test
