/*
 * Checks joints by simulating them: a test builds jointed bodies, sets drives, limits or a break
 * force, runs physics steps and compares the settled pose or speed with a tolerance worked out
 * from the physics. The limb tests share one builder, which pins a capsule at a pivot and leaves
 * its rotation for the test to configure. Tests that run a table of cases reset the engine between
 * them and must then set the step length and gravity again before building anything.
 */
#include <gtest/gtest.h>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SpringJoint.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace vb;
using namespace vb::test;

namespace {
// Records the OnJointBreak calls its object receives.
class BreakLog : public Component {
public:
    // One entry per call in the order received, so the size tells how often the object was
    // notified.
    std::vector<float> forces;
    void OnJointBreak(float breakForce) override { forces.push_back(breakForce); }
};

class JointTest : public PhysicsFixture {
protected:
    // A 1 kg capsule along +X from a pivot at the origin, jointed to the world (or `parent`) at the pivot.
    ConfigurableJoint* Limb(const std::string& name, Rigidbody* parent = nullptr, Vector3 pivot = Vector3::zero()) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pivot);
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->SetDirection(0);
        capsule->SetHeight(1.0f);
        capsule->SetRadius(0.1f);
        // Puts the capsule's centre half a metre from the pivot, so 1 kg under gravity pulls with
        // 9.81 * 0.5 = 4.9 N·m when the limb is level. The sag figures in the tests rest on this.
        capsule->SetCenter({0.5f, 0, 0});
        go->AddComponent<Rigidbody>();
        auto* j = go->AddComponent<ConfigurableJoint>();
        // Pins the pivot but leaves the angular motions at their defaults; a test that wants
        // limits sets those itself.
        j->xMotion = j->yMotion = j->zMotion = ConfigurableJointMotion::Locked;
        j->SetConnectedBody(parent);
        return j;
    }
};
}  // namespace

// Each case asks for a rotation, lets the drive work for two seconds (100 steps of 0.02 s) and
// measures the angle left over.
TEST_F(JointTest, DriveReachesItsTargetRotation) {
    struct Case {
        const char* name;
        RotationDriveMode mode;
        Vector3 euler;
        bool gravity;
    };
    const Case cases[] = {
        {"slerp about Z", RotationDriveMode::Slerp, {0, 0, 60}, false},
        {"slerp mixed", RotationDriveMode::Slerp, {20, -35, 40}, false},
        {"XY and Z", RotationDriveMode::XYAndZ, {0, 30, 25}, false},
        {"slerp holding a limb level against gravity", RotationDriveMode::Slerp, {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Time::SetFixedDeltaTime(kStep);
        // The gravity case keeps the engine's own setting, so the drive has to carry the limb's
        // weight there.
        if (!c.gravity) Physics::SetGravity(Vector3::zero());
        ConfigurableJoint* j = Limb("Limb");
        // Spring, damper and force cap, in that order; the cap is far above the torque needed
        // here, so it plays no part.
        JointDrive drive{2000, 60, 1e6f};
        if (c.mode == RotationDriveMode::Slerp) j->slerpDrive = drive;
        j->angularXDrive = j->angularYZDrive = drive;
        j->rotationDriveMode = c.mode;
        Steps(1);
        Quaternion want = Quaternion::Euler(c.euler);
        // The drive's target is not the wanted rotation itself: TargetRotationFor converts that
        // into the joint's own terms first.
        j->targetRotation = j->TargetRotationFor(want);
        Steps(100);
        float error = Quaternion::Angle(j->transform()->rotation(), want);
        // A spring of 2000 N·m/rad holding 4.9 N·m of weight sags by about 0.14°.
        EXPECT_LT(error, c.gravity ? 0.5f : 0.2f);
        // A small angle alone could be a limb swinging through its target; near-zero spin shows
        // that it has settled there.
        EXPECT_LT(j->GetComponent<Rigidbody>()->angularVelocity().magnitude(), 0.01f);
    }
}

TEST_F(JointTest, WeakDriveSagsAndForceCapLimitsIt) {
    // Gravity pulls the level limb down with 4.9 N·m; k = 20 sags about 14° (the spring is a spring).
    ConfigurableJoint* weak = Limb("Weak");
    weak->slerpDrive = {20, 5, 1e6f};
    weak->rotationDriveMode = RotationDriveMode::Slerp;
    // The same spring capped at 1 N·m cannot hold the limb: it hangs almost straight down.
    ConfigurableJoint* capped = Limb("Capped", nullptr, {0, 0, 5});
    capped->slerpDrive = {2000, 60, 1.0f};
    capped->rotationDriveMode = RotationDriveMode::Slerp;
    Steps(300);
    Vector3 weakTip = weak->transform()->right();
    float sag = Vector3::Angle(weakTip, Vector3::right());
    EXPECT_GT(sag, 8.0f);
    EXPECT_LT(sag, 25.0f);
    // The angle above has no sign, so this is what shows that the limb sags down and not up.
    EXPECT_LT(weakTip.y, 0.0f);
    // A 1 N·m cap balances the weight where 4.9 * cos(angle) = 1, at about 78° below level, well
    // past the 60° asked for.
    EXPECT_GT(Vector3::Angle(capped->transform()->right(), Vector3::right()), 60.0f);
}

TEST_F(JointTest, TargetAngularVelocitySpinsTheBodyTheOtherWay) {
    Physics::SetGravity(Vector3::zero());
    GameObject* go = GameObject::Create("Pelvis");
    go->AddComponent<SphereCollider>()->SetRadius(0.3f);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMaxAngularVelocity(50);
    auto* j = go->AddComponent<ConfigurableJoint>();
    // With a zero spring no orientation is held; the damper alone pulls the body towards the
    // target velocity.
    j->slerpDrive = {0, 50, 1000};
    j->rotationDriveMode = RotationDriveMode::Slerp;
    j->targetAngularVelocity = {-6, 0, 0};  // the world relative to the pelvis
    Steps(100);
    EXPECT_NEAR(rb->angularVelocity().x, 6.0f, 0.05f);
    EXPECT_NEAR(rb->angularVelocity().y, 0.0f, 0.01f);
}

TEST_F(JointTest, ChainedDriveHoldsTheChildRelativeToItsParent) {
    Physics::SetGravity(Vector3::zero());
    ConfigurableJoint* upper = Limb("Upper");
    upper->slerpDrive = {3000, 80, 1e6f};
    upper->rotationDriveMode = RotationDriveMode::Slerp;
    // The pivot at x = 1 is the far end of the upper limb, which makes this joint the elbow.
    ConfigurableJoint* lower = Limb("Lower", upper->GetComponent<Rigidbody>(), {1, 0, 0});
    lower->slerpDrive = {3000, 80, 1e6f};
    lower->rotationDriveMode = RotationDriveMode::Slerp;
    Steps(1);
    Quaternion upperWant = Quaternion::Euler(0, 0, 30);
    Quaternion elbow = Quaternion::Euler(0, 0, 45);
    upper->targetRotation = upper->TargetRotationFor(upperWant);
    lower->targetRotation = lower->TargetRotationFor(elbow);
    Steps(150);
    // The lower target is relative to the upper limb: with the upper at 30° and the elbow at 45°,
    // the lower limb stands at 75° in the world. Taking the upper rotation out leaves the 45° to
    // compare.
    Quaternion relative = Quaternion::Inverse(upper->transform()->rotation()) * lower->transform()->rotation();
    EXPECT_LT(Quaternion::Angle(relative, elbow), 0.5f);
    EXPECT_LT(Quaternion::Angle(upper->transform()->rotation(), upperWant), 0.5f);
    // The linear motions are locked: the elbow stays at the end of the upper limb.
    Vector3 elbowAt = upper->transform()->TransformPoint({1, 0, 0});
    EXPECT_LT(Vector3::Distance(elbowAt, lower->transform()->position()), 0.01f);
}

TEST_F(JointTest, LimitsHoldAndLockedAxesStayLocked) {
    ConfigurableJoint* j = Limb("Door");
    j->angularXMotion = ConfigurableJointMotion::Locked;
    j->angularYMotion = ConfigurableJointMotion::Locked;
    j->angularZMotion = ConfigurableJointMotion::Limited;
    j->angularZLimit.limit = 30;
    Steps(150);  // gravity swings the limb down against the limit
    float droop = Vector3::Angle(j->transform()->right(), Vector3::right());
    EXPECT_NEAR(droop, 30.0f, 1.5f);
    // The two locked axes keep the swing in the XY plane, so the limb's direction gains no Z part.
    EXPECT_NEAR(j->transform()->right().z, 0.0f, 1e-3f);
    EXPECT_LT(j->transform()->position().magnitude(), 0.01f);
}

// With gravity off, only the joint can turn the limb back, so the final angle shows which pose it
// took as its rest.
TEST_F(JointTest, BodyRebuildsKeepTheLimitsOfTheRestPose) {
    // The limb is turned 60° about the joint's axis past a ±10° limit in the same frame as its body is
    // rebuilt; the joint must pull it back to the pose it was built in, unless its axis was set again
    // (which takes the pose of that moment as the new rest).
    struct Case {
        const char* name;
        // Called right after the limb is turned, with no step in between.
        void (*rebuild)(GameObject*);
        // Undoes the change five steps later; null where there is nothing to undo.
        void (*after)(GameObject*);
        bool backToRest;
    };
    const Case cases[] = {
        {"kinematic and back", [](GameObject* go) { go->GetComponent<Rigidbody>()->SetIsKinematic(true); },
         [](GameObject* go) { go->GetComponent<Rigidbody>()->SetIsKinematic(false); }, true},
        {"detection off and on", [](GameObject* go) { go->GetComponent<Rigidbody>()->SetDetectCollisions(false); },
         [](GameObject* go) { go->GetComponent<Rigidbody>()->SetDetectCollisions(true); }, true},
        {"a collider added (the centre of mass moves)",
         [](GameObject* go) {
             auto* s = go->AddComponent<SphereCollider>();
             s->SetCenter({0.9f, 0, 0});
             s->SetRadius(0.2f);
         },
         nullptr, true},
        {"axis set again", [](GameObject* go) { go->GetComponent<ConfigurableJoint>()->SetAxis({0, 0, 1}); }, nullptr,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Time::SetFixedDeltaTime(kStep);
        Physics::SetGravity(Vector3::zero());
        ConfigurableJoint* j = Limb("Limb");
        // Makes the joint's X axis the object's Z axis, so the angular X limits below govern the
        // 60° turn about Z.
        j->SetAxis({0, 0, 1});
        j->angularXMotion = ConfigurableJointMotion::Limited;
        j->lowAngularXLimit.limit = -10;
        j->highAngularXLimit.limit = 10;
        j->angularYMotion = j->angularZMotion = ConfigurableJointMotion::Locked;
        j->ApplyLimits();
        GameObject* go = j->gameObject();
        Steps(2);
        // Rest is 0° and the limit 10°, so this lies 50° outside. A joint that took its rest pose
        // afresh during the rebuild would accept 60° and stay there.
        go->transform()->SetRotation(Quaternion::Euler(0, 0, 60));
        c.rebuild(go);
        Steps(5);
        if (c.after) c.after(go);
        Steps(60);
        float angle = Quaternion::Angle(Quaternion::identity(), go->transform()->rotation());
        if (c.backToRest) {
            // The limit stops pulling once the limb is back inside it, so the limb need not return
            // to 0°; half a degree is allowed for give.
            EXPECT_LT(angle, 10.5f);
            EXPECT_LT(Quaternion::Angle(j->startLocalRotation(), Quaternion::identity()), 1e-3f);
        } else {
            EXPECT_NEAR(angle, 60.0f, 0.5f);
        }
        EXPECT_LT(go->transform()->position().magnitude(), 0.01f) << "the pivot stays put";
    }
}

TEST_F(JointTest, FixedHingeAndSpringJoints) {
    GameObject* anchor = Box("Anchor", {0, 5, 0}, {0.2f, 0.2f, 0.2f}, true);
    anchor->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* welded = Box("Welded", {1, 5, 0}, {0.2f, 0.2f, 0.2f}, true);
    welded->AddComponent<FixedJoint>()->SetConnectedBody(anchor->GetComponent<Rigidbody>());
    GameObject* bob = Sphere("Bob", {0, 3, 0}, 0.1f);
    auto* spring = bob->AddComponent<SpringJoint>();
    spring->SetConnectedBody(anchor->GetComponent<Rigidbody>());
    // The hang is measured from the anchor's centre, so the connected anchor must not be derived
    // from where the bob starts, 2 m below.
    spring->SetAutoConfigureConnectedAnchor(false);
    spring->spring = 200;
    spring->damper = 5;
    spring->maxDistance = 1.0f;
    GameObject* wheel = Box("Wheel", {0, 0, 5}, {1, 1, 0.1f}, true);
    auto* hinge = wheel->AddComponent<HingeJoint>();
    hinge->SetAxis({0, 0, 1});
    hinge->useMotor = true;
    hinge->motor = {90, 100, false};
    Steps(150);  // the wheel turns 270° in that time (not a whole turn, which would look like none)
    EXPECT_NEAR(welded->transform()->position().y, 5.0f, 0.01f);
    EXPECT_NEAR(welded->transform()->position().x, 1.0f, 0.01f);
    // Hanging 1 m out plus the stretch that holds its weight (m g / k).
    float hang = 5.0f - bob->transform()->position().y;
    // For a 1 kg bob the stretch is 9.81 / 200 = 0.049 m, a hang of about 1.05 m.
    EXPECT_NEAR(hang, 1.0f + bob->GetComponent<Rigidbody>()->mass() * 9.81f / 200.0f, 0.02f);
    EXPECT_NEAR(hinge->velocity(), 90.0f, 1.0f);
    EXPECT_LT(wheel->transform()->position().magnitude() - 5.0f, 0.01f);
    // The angle between two directions never exceeds 180°, so a 270° turn reads as 90°; the 5°
    // allow for the motor's run-up.
    EXPECT_NEAR(Vector3::Angle(wheel->transform()->right(), Vector3::right()), 90.0f, 5.0f);
}

TEST_F(JointTest, BreakForceBreaksTheJoint) {
    GameObject* weight = Box("Weight", {0, 2, 0}, {0.5f, 0.5f, 0.5f}, true);
    weight->GetComponent<Rigidbody>()->SetMass(10);
    auto* j = weight->AddComponent<FixedJoint>();
    j->SetBreakForce(50);  // holds less than the 98 N weight
    // Negative until the callback runs, so a joint that never breaks fails the check below.
    float brokeAt = -1;
    j->onJointBreak = [&](Joint*, float force) { brokeAt = force; };
    auto* heard = weight->AddComponent<BreakLog>();
    Steps(3);
    EXPECT_GT(brokeAt, 50.0f);
    // Must stop the test on failure, since the next line reads the first entry.
    ASSERT_EQ(heard->forces.size(), 1u) << "the object's components hear of it once";
    EXPECT_EQ(heard->forces[0], brokeAt);
    Steps(30);
    // Free for about 0.6 s, the weight falls some 1.8 m from y = 2; a joint still holding would
    // keep it there.
    EXPECT_LT(weight->transform()->position().y, 1.5f);
    // A broken joint is also removed from its object.
    EXPECT_EQ(weight->GetComponent<FixedJoint>(), nullptr);
}
