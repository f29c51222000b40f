#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "character/MechanicHandoffs.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/config/PlayerConfig.h"
#include "mechanics/Trampoline.h"
#include "tests/mechanics/LandingBody.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

using vb::Vector3;

class TrampolineTest : public MechanicsFixture {};

// The bounce on a real pad: the body falls onto the pad, is thrown with the velocity the redirect rule
// gives for its next target from where it touched, and comes down at that target.
TEST_F(TrampolineTest, BounceSendsTheBodyToItsNextTarget) {
    LoadFixture("TrampolineBounce.json");
    vb::GameObject* body = Find("Body");
    ASSERT_NE(body, nullptr);
    auto* lander = body->AddComponent<LandingBody>();
    auto* trampoline = Find("Trampoline")->GetComponent<Trampoline>();
    ASSERT_NE(trampoline, nullptr);
    EXPECT_FLOAT_EQ(trampoline->BounceForce(), 13);
    vb::Engine::StepFrames(5);  // the game clock past the cooldown since time 0
    // Fall, bounce, fly; follow the body until it is back at the ground.
    const Vector3 target{7, 0, 5};
    float nearest = 1e9f;
    bool bounced = false;
    for (int i = 0; i < 60 * 6; ++i) {
        vb::Engine::Step();
        if (lander->bounces) bounced = true;
        Vector3 p = body->transform()->position();
        if (bounced && p.y < 1.0f) nearest = std::min(nearest, Vector3::Distance({p.x, 0, p.z}, {target.x, 0, target.z}));
    }
    ASSERT_EQ(lander->bounces, 1) << "one bounce from the fall";
    EXPECT_EQ(trampoline->NumberOfBouncesOnAttempt(), 1);
    EXPECT_NEAR(lander->launchVelocity.magnitude(), 13, 1e-3);
    EXPECT_GT(lander->launchVelocity.x, 0);
    EXPECT_GT(lander->launchVelocity.z, 0);
    EXPECT_LT(nearest, 1.0f) << "the arc comes down at the next target";
    game->OnResetGame.Invoke();
    EXPECT_EQ(trampoline->NumberOfBouncesOnAttempt(), 0);
}

// The pelvis-angle test, easy and strict, on a pad standing upright; the pelvis's right is +x, so the
// signed angle is the tilt of the body's up (pelvis to head) about +x.
TEST_F(TrampolineTest, PelvisAngleAcceptsAndRefusesAtTheBounds) {
    auto* trampoline = vb::GameObject::Create("Pad")->AddComponent<Trampoline>();
    PlayerConfig config;
    config.TrampolineAllowedPelvisAngle = 30;
    config.EasyTrampolineDeathAngle = 200;
    config.EasyTrampolineDeathAngleThreshold = 5;
    // The head direction at signed angle `a` about +x from the pad's up.
    auto pelvisMinusHead = [](float a) { return -(vb::Quaternion::AngleAxis(a, Vector3::right()) * Vector3::up()); };
    struct Row {
        bool easy;
        float angle;
        bool accepted;
    };
    const Row rows[] = {
        {true, -160, false}, {true, 195, true}, {true, 205, true}, {true, 196, false}, {true, 204, false},
        {true, 0, true},     {false, -30, true}, {false, 0, true}, {false, 30, true},  {false, 31, false},
        {false, -31, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << (row.easy ? "easy " : "strict ") << row.angle);
        EXPECT_EQ(trampoline->PelvisAngleAccepted(pelvisMinusHead(row.angle), Vector3::right(), config, row.easy),
                  row.accepted);
    }
    config.EasyTrampolineDeathAngle = -160;  // the shipped default: never refuses
    EXPECT_TRUE(trampoline->PelvisAngleAccepted(pelvisMinusHead(-160), Vector3::right(), config, true));
}

TEST_F(TrampolineTest, InjuryIsLegsUpToSeventyDegrees) {
    auto* trampoline = vb::GameObject::Create("Pad")->AddComponent<Trampoline>();
    vb::Transform* pelvis = vb::GameObject::Create("Pelvis")->transform();
    struct Row {
        float angle;
        InjuryType injury;
    };
    for (Row row : {Row{0, InjuryType::Legs}, Row{70, InjuryType::Legs}, Row{-70, InjuryType::Legs},
                    Row{71, InjuryType::Body}, Row{-71, InjuryType::Body}, Row{180, InjuryType::Body}}) {
        SCOPED_TRACE(row.angle);
        pelvis->SetRotation(vb::Quaternion::AngleAxis(row.angle, Vector3::right()));
        EXPECT_EQ(trampoline->GetInjuryType(pelvis), row.injury);
    }
}

// Re-bounce cooldown on game time; a bounce during the previous punch starts from the recorded scale.
TEST_F(TrampolineTest, CooldownAndPunchRestart) {
    LoadFixture("TrampolineBounce.json");
    auto* trampoline = Find("Trampoline")->GetComponent<Trampoline>();
    vb::Transform* pad = Find("Pad")->transform();
    const Vector3 rest = pad->localScale();
    vb::Engine::StepFrames(20);
    ASSERT_TRUE(trampoline->ReadyForBounce());
    trampoline->Bounce();
    EXPECT_FALSE(trampoline->ReadyForBounce());
    float squash = 0;
    for (int i = 0; i < 11; ++i) {  // 11 frames: 0.183 s
        vb::Engine::Step();
        squash = std::max(squash, Vector3::Distance(pad->localScale(), rest));
    }
    EXPECT_GT(squash, 0.05f) << "the pad is punched";
    EXPECT_GT(Vector3::Distance(pad->localScale(), rest), 1e-3f) << "and still mid-punch";
    EXPECT_FALSE(trampoline->ReadyForBounce());
    vb::Engine::StepFrames(2);  // 0.217 s
    EXPECT_TRUE(trampoline->ReadyForBounce());
    trampoline->Bounce();
    EXPECT_LT(Vector3::Distance(pad->localScale(), rest), 1e-5f) << "a new punch starts from the recorded scale";
    EXPECT_EQ(trampoline->NumberOfBouncesOnAttempt(), 2);
    StepSeconds(0.5f);
    EXPECT_LT(Vector3::Distance(pad->localScale(), rest), 1e-3f) << "and returns to it";
}

}  // namespace
}  // namespace Pellow::test
