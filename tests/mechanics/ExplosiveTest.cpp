/*
 * Sets off charges among test bodies and checks the velocity and spin each body gets straight
 * after the blast. One helper makes frozen, weightless crates and the other a charge with its
 * random extra turned off, so that results can be compared with hand-computed impulses. Tests that
 * need the extra turn it back on. Bodies are built first, one engine step runs, then the charge is
 * exploded. The last test reaches the blast through a hoop's fever dunk instead of calling it
 * directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "character/Character.h"
#include "character/HeldProp.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/audio/SoundController.h"
#include "mechanics/BasketballHoop.h"
#include "mechanics/BasketballHoopRefs.h"
#include "mechanics/Backboard.h"
#include "mechanics/ExplosiveHoop.h"
#include "mechanics/PlayRandom.h"
#include "rendering/cameras/CameraShakeCustom.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

using vb::Vector3;

// The helpers set no push, lift, spin or distance scale, so the expected 6, 3, 4 and 12 rest on
// the explosive's own defaults. Changing those defaults means reworking the numbers in these
// tests.
class ExplosiveTest : public MechanicsFixture {
protected:
    // A weightless unit box of mass 10 at `at`.
    static vb::Rigidbody* Crate(const std::string& name, const Vector3& at, const std::string& tag = "Untagged") {
        vb::GameObject* go = vb::GameObject::Create(name);
        go->SetTag(tag);
        go->transform()->SetPosition(at);
        auto* body = go->AddComponent<vb::Rigidbody>();
        body->SetMass(10);
        body->SetUseGravity(false);
        // Fully frozen at first, so a crate can only fly if the blast lifts its constraints.
        body->SetConstraints(vb::RigidbodyConstraints::FreezeAll);
        go->AddComponent<vb::BoxCollider>();
        return body;
    }
    // An explosive at the origin with no random extra; its own object has a body and a collider too.
    Explosive* Charge(ForceApplicationType mode, const Vector3& at = Vector3::zero()) {
        vb::GameObject* go = vb::GameObject::Create("Charge");
        go->transform()->SetPosition(at);
        auto* own = go->AddComponent<vb::Rigidbody>();
        own->SetUseGravity(false);
        go->AddComponent<vb::SphereCollider>()->SetIsTrigger(true);  // pushes nothing before the blast
        auto* explosive = go->AddComponent<ExplosiveHoop>();
        explosive->SetForceApplication(mode);
        // With no margin the impulse is exact. Tests of the random extra set their own margin
        // afterwards.
        explosive->SetRandomMaxMarginMultiplier(0);
        explosive->SetTagsToIgnore({"Keep"});
        return explosive;
    }
    // The spin a body gets from the charge's spin impulse about its right (x) axis.
    static float SpinFor(vb::Rigidbody* body, float angular) { return angular / body->inertiaTensor().x; }
};

TEST_F(ExplosiveTest, ImpulseAndSpinOfBothModesWithoutRandomExtra) {
    struct Row {
        const char* name;
        Vector3 at;
        ForceApplicationType mode;
        Vector3 impulse;  // expected, before dividing by the mass
    };
    const auto even = ForceApplicationType::Even;
    const auto far = ForceApplicationType::DistanceFromExplosion;
    // Even mode gives 6 along the direction to the body plus 3 upwards: for {3, 0, 4} the
    // direction is (0.6, 0, 0.8), hence (3.6, 3, 4.8). Distance mode scales that whole sum, lift
    // included, by distance / 12, so bodies further out are thrown harder: at 6 the factor is 0.5
    // and (6, 3, 0) becomes (3, 1.5, 0); at 12 it is 1.
    const Row rows[] = {
        {"even, beside", {4, 0, 0}, even, {6, 3, 0}},
        {"even, above", {0, 5, 0}, even, {0, 9, 0}},
        {"even, diagonal", {3, 0, 4}, even, {3.6f, 3, 4.8f}},
        {"distance, halfway", {6, 0, 0}, far, {3, 1.5f, 0}},
        {"distance, at the edge", {0, 0, 12}, far, {0, 3, 6}},
        {"distance, diagonal", {0, 3, -4}, far, {0, (0.6f * 6 + 3) * 5 / 12, -0.8f * 6 * 5 / 12}},
    };
    int i = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Charges and crates of earlier rows stay in the scene, so rows are set 100 apart, far
        // beyond the reach of a blast.
        const Vector3 origin(100.0f * static_cast<float>(i++), 0, 0);  // each charge alone in its range
        Explosive* charge = Charge(row.mode, origin);
        vb::Rigidbody* body = Crate("Crate", origin + row.at);
        vb::Engine::Step();
        charge->Explode();
        EXPECT_EQ(body->constraints(), vb::RigidbodyConstraints::None) << "constraints removed";
        // Read with no step after the blast, so the velocity is just impulse / mass, with the
        // crate's mass of 10.
        const Vector3 v = body->velocity();
        EXPECT_NEAR(v.x, row.impulse.x / 10, 1e-4f);
        EXPECT_NEAR(v.y, row.impulse.y / 10, 1e-4f);
        EXPECT_NEAR(v.z, row.impulse.z / 10, 1e-4f);
        const Vector3 w = body->angularVelocity();
        // The same spin is expected in every row: unlike the push, it is not scaled by distance in
        // distance mode.
        EXPECT_NEAR(w.x, SpinFor(body, 4), 1e-3f) << "spin about the body's own right";
        EXPECT_NEAR(w.y, 0, 1e-4f);
        EXPECT_NEAR(w.z, 0, 1e-4f);
    }
}

TEST_F(ExplosiveTest, CentreBodyOwnObjectIgnoredTagsRangeAndTwoColliders) {
    Explosive* charge = Charge(ForceApplicationType::Even);
    vb::Rigidbody* centre = Crate("AtCentre", {0, 0, 0});  // overlaps the charge; its centre of mass is the centre
    vb::Rigidbody* kept = Crate("Kept", {0, 0, 4}, "Keep");
    // A unit box centred at 14 has its nearest face at 13.5, still beyond 12.
    vb::Rigidbody* outside = Crate("Outside", {0, 0, 14});
    // One body with two colliders in the sphere.
    vb::GameObject* pair = vb::GameObject::Create("Pair");
    pair->transform()->SetPosition({-4, 0, 0});
    auto* pairBody = pair->AddComponent<vb::Rigidbody>();
    pairBody->SetMass(10);
    pairBody->SetUseGravity(false);
    // The parts have no body of their own, so both colliders belong to the parent's. Placing them
    // evenly at -0.6 and 0.6 keeps the centre of mass at the parent's position, and the push runs
    // straight along -x.
    for (float x : {-0.6f, 0.6f}) {
        vb::GameObject* part = vb::GameObject::Create("Part");
        part->transform()->SetParent(pair->transform(), false);
        part->transform()->SetLocalPosition({0, 0, x});
        part->AddComponent<vb::BoxCollider>();
    }
    vb::Engine::Step();
    charge->Explode();
    // The charge's body is neither kinematic nor frozen, so a push on it would show up here.
    EXPECT_EQ(charge->GetComponent<vb::Rigidbody>()->velocity(), Vector3::zero()) << "never its own object";
    EXPECT_NEAR(centre->velocity().x, 0, 1e-5f);
    EXPECT_NEAR(centre->velocity().y, 3.0f / 10, 1e-4f) << "no push at the centre, the lift only";
    EXPECT_EQ(kept->velocity(), Vector3::zero()) << "ignored tag";
    EXPECT_EQ(outside->velocity(), Vector3::zero()) << "out of range";
    // Two pushes of -6 on a mass of 10 give -1.2; the two lifts give 0.6.
    EXPECT_NEAR(pairBody->velocity().x, 2 * -6.0f / 10, 1e-4f) << "thrown once per collider found";
    EXPECT_NEAR(pairBody->velocity().y, 2 * 3.0f / 10, 1e-4f);
    EXPECT_NEAR(pairBody->angularVelocity().x, 2 * SpinFor(pairBody, 4), 1e-3f);
    size_t entries = charge->RigidbodiesInRadius().size();
    // The ignored crate, the distant one and the charge's own body must not be listed at all, not
    // merely left unpushed.
    EXPECT_EQ(entries, 3u) << "the centre crate, and the pair twice";

    // Twice in one attempt throws twice; the reset only forgets the list.
    const Vector3 once = pairBody->velocity();
    charge->Explode();
    // No step separates the blasts, so positions are unchanged and the second adds exactly the
    // same again: -1.2 becomes -2.4. Entries carried over from the first blast would push it past
    // double.
    EXPECT_NEAR(pairBody->velocity().x, 2 * once.x, 1e-4f);
    game->OnResetGame.Invoke();
    EXPECT_TRUE(charge->RigidbodiesInRadius().empty());
}

// The random extra is at most the margin, drawn apart for the push and the spin.
TEST_F(ExplosiveTest, RandomExtraStaysWithinTheMargin) {
    // Set if any of the 20 blasts draws different factors for push and spin; a single shared
    // factor would leave it false.
    bool pushAndSpinDiffer = false;
    for (int i = 0; i < 20; ++i) {
        const Vector3 origin(100.0f * static_cast<float>(i), 0, 0);
        Explosive* charge = Charge(ForceApplicationType::Even, origin);
        charge->SetRandomMaxMarginMultiplier(0.15f);
        vb::Rigidbody* body = Crate("Crate", origin + Vector3(4, 0, 0));
        vb::Engine::Step();
        charge->Explode();
        // Dividing by the result without an extra leaves the random factor itself: a velocity of
        // 0.66 against 0.6 is a factor of 1.1.
        const float push = body->velocity().x / (6.0f / 10), spin = body->angularVelocity().x / SpinFor(body, 4);
        EXPECT_GE(push, 1.0f - 1e-4f);
        EXPECT_LE(push, 1.15f + 1e-4f);
        // Dividing the lift by the factor found from the push must give back 0.3, which fails if
        // the two were drawn separately.
        EXPECT_NEAR(body->velocity().y / push, 3.0f / 10, 1e-4f) << "one factor for the whole impulse";
        EXPECT_GE(spin, 1.0f - 1e-3f);
        EXPECT_LE(spin, 1.15f + 1e-3f);
        pushAndSpinDiffer |= std::fabs(push - spin) > 1e-3f;
    }
    EXPECT_TRUE(pushAndSpinDiffer);
}

// The random extra is drawn from play's own stream, started as a level's first attempt starts it: what
// the interface draws from the engine's stream before the blast (more after a longer history) does not
// change the blast.
TEST_F(ExplosiveTest, TheRandomExtraIsTheSameWhateverElseDrewRandomNumbers) {
    auto blast = [&](int otherDraws, float x) {
        const Vector3 origin(x, 0, 0);
        Explosive* charge = Charge(ForceApplicationType::Even, origin);
        charge->SetRandomMaxMarginMultiplier(0.15f);
        vb::Rigidbody* body = Crate("Crate", origin + Vector3(4, 0, 0));
        vb::Engine::Step();
        // Both streams restart after the step, so nothing drawn during setup counts. They share a
        // seed, and only the extra draws below set the two blasts apart.
        vb::Random::InitState(7);
        PlayRandom::Start(7);
        for (int i = 0; i < otherDraws; ++i) vb::Random::value();
        charge->Explode();
        return body->velocity();
    };
    const Vector3 alone = blast(0, 0);
    const Vector3 afterOthers = blast(3, 100);
    // Without this check the equalities below would also hold if no extra were applied at all.
    EXPECT_GT(alone.x, 6.0f / 10 * (1.0f + 1e-4f)) << "the extra is drawn";
    // Compared exactly, not within a tolerance: the same draw must give the same result to the
    // last bit.
    EXPECT_EQ(afterOthers.x, alone.x);
    EXPECT_EQ(afterOthers.y, alone.y);
}

TEST_F(ExplosiveTest, DistanceModeGivesNothingAtTheCentre) {
    Explosive* charge = Charge(ForceApplicationType::DistanceFromExplosion);
    vb::Rigidbody* centre = Crate("AtCentre", {0, 0, 0});
    vb::Engine::Step();
    charge->Explode();
    // The distance factor is 0 / 12, which cancels the lift too; in even mode a body at the centre
    // still gets the lift.
    EXPECT_EQ(centre->velocity(), Vector3::zero());
}

TEST_F(ExplosiveTest, NothingInRangeStillBurstsSoundsAndShakes) {
    vb::GameObject::Create("Audio")->AddComponent<SoundController>();
    vb::GameObject* cam = vb::GameObject::Create("Main Camera");
    cam->AddComponent<vb::Camera>();
    cam->AddComponent<CameraShakeCustom>();
    Explosive* charge = Charge(ForceApplicationType::Even);
    vb::GameObject* burst = vb::GameObject::Create("Burst");
    // Inactive while the particle system is added, so that playOnAwake is cleared before the
    // object wakes. Otherwise the burst could already be playing before the blast.
    burst->SetActive(false);
    auto* particles = burst->AddComponent<vb::ParticleSystem>();
    particles->playOnAwake = false;
    burst->SetActive(true);
    charge->SetExplosionParticles(particles);
    vb::Engine::Step();
    ASSERT_FALSE(CameraShakeCustom::isShaking());
    charge->Explode();
    EXPECT_TRUE(charge->RigidbodiesInRadius().empty());
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_TRUE(vb::SoundManager::IsPlaying("SFX-Explosion"));
    // The shake is checked only after a further step, while the particles and the sound are
    // checked at once.
    vb::Engine::Step();
    EXPECT_TRUE(CameraShakeCustom::isShaking());
}

// The hoop sets its charge off when a fever dunk smashes the backboard: a crate beside it is thrown.
TEST_F(ExplosiveTest, FeverDunkSetsOffTheHoopCharge) {
    auto* hoop = vb::SceneFile::InstantiatePrefab("Hoop")->GetComponent<BasketballHoop>();
    auto* charge = hoop->gameObject()->AddComponent<ExplosiveHoop>();
    charge->SetRandomMaxMarginMultiplier(0);
    // Within reach of a blast centred on the hoop, and off to +x so that the throw shows in x.
    vb::Rigidbody* crate = Crate("Crate", hoop->transform()->position() + Vector3(5, 0.5f, 0));
    auto* figure = vb::GameObject::Create("Figure")->AddComponent<Character>();
    figure->ReachedFeverMode();
    vb::GameObject* ball = vb::GameObject::Create("Ball");
    ball->transform()->SetPosition(hoop->HoopCenter());
    ball->SetActive(false);
    // Kinematic, so the ball stays at the hoop's centre instead of falling while the steps run.
    ball->AddComponent<vb::Rigidbody>()->SetIsKinematic(true);
    auto* held = ball->AddComponent<HeldProp>();
    ball->SetActive(true);
    held->Init(figure);
    vb::Engine::Step();
    hoop->BallDunked(held);
    // The smash does not have to come at once with the dunk, so this waits for it, up to 90 steps.
    // The assertion after it tells a smash from a timeout.
    for (int i = 0; i < 90 && !hoop->HoopRefs()->ActiveBackboard()->Smashed(); ++i) vb::Engine::Step();
    ASSERT_TRUE(hoop->HoopRefs()->ActiveBackboard()->Smashed());
    vb::Engine::Step();
    // A loose bound, since steps have run since the blast: at this distance the push alone gives
    // about 0.6 in even mode and 0.25 in distance mode.
    EXPECT_GT(crate->velocity().x, 0.2f) << "thrown away from the hoop";
    EXPECT_GT(crate->velocity().y, 0.0f) << "and lifted";
}

}  // namespace
}  // namespace Pellow::test
