/*
 * Tests the two-bone solver on a small arm, and the LimbIK component that runs it each frame.
 * Direct tests pose the joints, call TwoBoneIK::Solve and measure where the elbow and hand end up.
 * The last test lets Engine::Step run an Animator and LimbIK together, to check that the solver
 * has the final say. Since the shoulder sits at the origin, a target's position is also its offset
 * from the shoulder.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ik/LimbIK.h"
#include "engine/ik/TwoBoneIK.h"
#include "tests/support/EngineFixture.h"

namespace vb::test {
namespace {

// Shoulder at the origin, elbow 0.3 below, hand 0.3 below that, slightly bent forward.
class TwoBoneIKTest : public EngineFixture {
protected:
    // The elbow's 0.02 forward offset is undone at the hand, which rests at (0, -0.6, 0). Each
    // bone is therefore about 0.3007 long, and full reach is about 0.6013.
    void SetUp() override {
        EngineFixture::SetUp();
        root = GameObject::Create("Arm")->transform();
        upper = Child("Upper", root, {0, 0, 0});
        lower = Child("Lower", upper, {0, -0.3f, 0.02f});
        end = Child("Hand", lower, {0, -0.3f, -0.02f});
    }
    static Transform* Child(const char* name, Transform* parent, const Vector3& local) {
        Transform* t = GameObject::Create(name)->transform();
        // Attached without keeping the world pose, then placed by local position. With a null
        // parent, as used for the IK target later, local and world position coincide.
        t->SetParent(parent, false);
        t->SetLocalPosition(local);
        return t;
    }
    float UpperLength() const { return (lower->position() - upper->position()).magnitude(); }
    float LowerLength() const { return (end->position() - lower->position()).magnitude(); }

    Transform* root = nullptr;
    Transform* upper = nullptr;
    Transform* lower = nullptr;
    Transform* end = nullptr;
};

TEST_F(TwoBoneIKTest, ReachesReachableTargetsAndClampsUnreachableOnesAlongTheLine) {
    struct Case {
        const char* name;
        Vector3 target;
        bool reachable;
    };
    // The reachable targets lie about 0.44, 0.38 and 0.11 from the shoulder, inside the reach of
    // 0.6013. The others are 2.0 and about 1.87 away.
    const Case cases[] = {
        {"in front", {0.2f, -0.3f, 0.25f}, true},
        {"above", {0.1f, 0.35f, 0.1f}, true},
        {"close in", {0.0f, -0.1f, 0.05f}, true},
        {"too far down", {0.0f, -2.0f, 0.0f}, false},
        {"too far to the side", {1.5f, 0.5f, -1.0f}, false},
    };
    float upperLength = UpperLength(), lowerLength = LowerLength();
    for (const Case& c : cases) {
        // Each case starts from the rest pose, so a result can't depend on the case before it.
        upper->SetLocalRotation(Quaternion::identity());
        lower->SetLocalRotation(Quaternion::identity());
        // The last two arguments weigh position and rotation separately; here only position is
        // solved. The zero vector gives no preferred bend direction.
        TwoBoneIK::Solve(upper, lower, end, c.target, Quaternion::identity(), Vector3::zero(), 1, 0);
        EXPECT_NEAR(UpperLength(), upperLength, 1e-4f) << c.name;
        EXPECT_NEAR(LowerLength(), lowerLength, 1e-4f) << c.name;
        if (c.reachable) {
            EXPECT_LT(Vector3::Distance(end->position(), c.target), 1e-3f) << c.name;
        } else {
            // An unreachable target is replaced by the point at full reach in the same direction:
            // for (0, -2, 0) the hand should stop near (0, -0.6013, 0).
            Vector3 along = c.target.normalized() * (upperLength + lowerLength);
            EXPECT_LT(Vector3::Distance(end->position(), along), 1e-3f) << c.name;
            // The elbow gets a wider tolerance than the hand, because a nearly straight limb
            // magnifies small errors sideways: a hand only 0.00001 short of full reach puts the
            // elbow about 0.0017 off the line.
            Vector3 elbowOnLine = c.target.normalized() * upperLength;
            EXPECT_LT(Vector3::Distance(lower->position(), elbowOnLine), 5e-3f) << c.name << ": straight limb";
        }
    }
}

TEST_F(TwoBoneIKTest, WeightZeroLeavesThePoseAndWeightsBlend) {
    upper->SetLocalRotation(Quaternion::Euler(10, 20, 5));
    lower->SetLocalRotation(Quaternion::Euler(-30, 0, 0));
    // World rotations are recorded for all three joints, so a change anywhere in the chain would
    // be noticed even though the call passes a real target, rotation and bend direction.
    Quaternion u = upper->rotation(), l = lower->rotation(), e = end->rotation();
    TwoBoneIK::Solve(upper, lower, end, {0.3f, 0.1f, 0.2f}, Quaternion::Euler(0, 90, 0), Vector3::forward(), 0, 0);
    EXPECT_EQ(upper->rotation(), u);
    EXPECT_EQ(lower->rotation(), l);
    EXPECT_EQ(end->rotation(), e);

    // The zero-weight solve left the pose alone, so this is still the unsolved hand position. A
    // position weight of 0.5 must then land the hand halfway to the target, while a rotation
    // weight of 1 applies the full rotation.
    Vector3 start = end->position();
    Vector3 target{0.2f, -0.3f, 0.25f};
    TwoBoneIK::Solve(upper, lower, end, target, Quaternion::Euler(0, 90, 0), Vector3::zero(), 0.5f, 1);
    EXPECT_LT(Vector3::Distance(end->position(), (start + target) * 0.5f), 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(end->rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.05f);
}

TEST_F(TwoBoneIKTest, BendDirectionChoosesWhereTheMiddleJointPoints) {
    for (float side : {1.0f, -1.0f}) {
        upper->SetLocalRotation(Quaternion::identity());
        lower->SetLocalRotation(Quaternion::identity());
        // The target is 0.4 away, well inside full reach, so the elbow has to leave the
        // shoulder-hand line by about 0.22, the square root of 0.3007² - 0.2². Multiplying z by
        // the side makes one threshold serve both directions.
        TwoBoneIK::Solve(upper, lower, end, {0, -0.4f, 0}, Quaternion::identity(), Vector3::forward() * side, 1, 0);
        EXPECT_GT(lower->position().z * side, 0.1f) << "side " << side;
        EXPECT_LT(Vector3::Distance(end->position(), {0, -0.4f, 0}), 1e-3f);
    }
}

TEST_F(TwoBoneIKTest, LimbIKSolvesAfterTheAnimatorsEachFrame) {
    // The animator holds the arm straight down every frame; the IK still wins for the shown pose.
    auto* animator = root->gameObject()->AddComponent<Animator>();
    auto clip = std::make_shared<AnimationClip>("Straight");
    // A single identity key per joint holds it at rest for the whole clip.
    clip->Track("Upper").AddRotationKey(0, Quaternion::identity());
    clip->Track("Lower").AddRotationKey(0, Quaternion::identity());
    clip->RecalculateLength();
    animator->PlayClip(clip, 0);
    auto* ik = root->gameObject()->AddComponent<LimbIK>();
    ik->SetChain(upper, lower, end);
    Transform* target = Child("Target", nullptr, {0.25f, -0.2f, 0.2f});
    ik->target = target;
    Engine::Step();
    Vector3 straight = end->position();
    // With both joints at identity the two 0.3 drops add up to -0.6, which confirms that the
    // animator drives the arm before the IK is switched on.
    EXPECT_NEAR(straight.y, -0.6f, 1e-3f) << "weights 0: the animated pose shows";
    ik->positionWeight = 1;
    // The animator writes the straight pose again in this step. The hand can only be at the target
    // afterwards if the IK ran later in the same frame.
    Engine::Step();
    EXPECT_LT(Vector3::Distance(end->position(), target->position()), 1e-3f);
    // Moving the target checks that the solve is repeated each frame from its current position;
    // this point is about 0.38 away, still within reach.
    target->SetPosition({-0.2f, -0.25f, 0.2f});
    Engine::Step();
    EXPECT_LT(Vector3::Distance(end->position(), target->position()), 1e-3f);
}

}  // namespace
}  // namespace vb::test
