/*
 * Checks how a trigger box that acts on the bodies inside it treats two kinds of visitor: single
 * balls and the player's ragdoll. The ball tests first step the engine so that the volume picks up
 * what overlaps it, then change one thing and step again to read the result. The ragdoll test
 * moves between volumes around the head and the pelvis and uses the bodies' gravity switches as
 * its signal. World gravity is shared state that the game controller would overwrite, so both
 * fixtures disable the controller and start from zero gravity.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "gameflow/GameController.h"
#include "mechanics/PhysicsVolume.h"
#include "tests/character/RigFixture.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

// Matches the fixed step the fixture sets, so an expected velocity is force / mass * cStep: a
// force of 10 on mass 2 gives 5 / 60, about 0.083.
constexpr float cStep = 1.0f / 60.0f;

class PhysicsVolumeTest : public MechanicsFixture {
protected:
    // The game controller sets the world's gravity every frame; a test that chooses its own stops it.
    void NoGameGravity() {
        game->SetEnabled(false);
        vb::Physics::SetGravity({});
    }
    // The box reaches 5 units from its centre along each of its axes, so balls placed 1 or 2 units
    // out start well inside. No effect is switched on here; each test chooses its own.
    PhysicsVolume* Volume(const vb::Vector3& at = {}, const vb::Quaternion& rotation = vb::Quaternion::identity()) {
        vb::GameObject* go = vb::GameObject::Create("Volume");
        go->transform()->SetPositionAndRotation(at, rotation);
        auto* box = go->AddComponent<vb::BoxCollider>();
        box->SetSize({10, 10, 10});
        box->SetIsTrigger(true);
        return go->AddComponent<PhysicsVolume>();
    }
    vb::Rigidbody* Ball(const vb::Vector3& at, float mass = 2.0f) {
        vb::GameObject* go = vb::GameObject::Create("Ball");
        go->transform()->SetPosition(at);
        go->AddComponent<vb::SphereCollider>()->SetRadius(0.25f);
        auto* body = go->AddComponent<vb::Rigidbody>();
        body->SetMass(mass);
        // Keeps a ball at rest from falling asleep, since most rows start with no velocity.
        body->SetSleepThreshold(0);
        return body;
    }
};

// One step of each effect on a loose body of mass 2 that the volume already tracks.
TEST_F(PhysicsVolumeTest, OneStepOfEachEffectOnALooseBody) {
    struct Row {
        std::string name;
        vb::Vector3 gravity;
        vb::Quaternion volumeRotation;
        vb::Vector3 at;
        vb::Vector3 startVelocity;
        std::function<void(PhysicsVolume*)> set;
        vb::Vector3 expected;
    };
    // A quarter turn about y carries the volume's local z onto world x, so a local force of (0, 4,
    // 10) acts as (10, 4, 0) in the world.
    const vb::Quaternion turned = vb::Quaternion::Euler(0, 90, 0);
    const Row rows[] = {
        {"world linear force", {}, turned, {1, 0, 0}, {},
         [](PhysicsVolume* v) {
             v->SetPhysicsMode(PhysicsMode::LinearForce);
             v->SetSpaceMode(SpaceMode::World);
             v->SetForceDirection({0, 0, 10});
         },
         {0, 0, 10 / 2.0f * cStep}},
        {"local linear force follows the turned volume", {}, turned, {1, 0, 0}, {},
         [](PhysicsVolume* v) {
             // No space mode is set, so this row also pins local space as the default.
             v->SetPhysicsMode(PhysicsMode::LinearForce);
             v->SetForceDirection({0, 4, 10});
         },
         {10 / 2.0f * cStep, 4 / 2.0f * cStep, 0}},
        {"radial force pushes outwards", {}, {}, {0, 0, -2}, {},
         [](PhysicsVolume* v) {
             // Strength is left at its default too: the ball sits at z = -2, so outwards is -z,
             // and a force of 5 on mass 2 gives about -0.042.
             v->SetPhysicsMode(PhysicsMode::RadialForce);
             v->SetRadialCentre(v->transform());
         },
         {0, 0, -5 / 2.0f * cStep}},
        {"radial force does nothing at the centre", {}, {}, {0, 0, 0}, {},
         [](PhysicsVolume* v) {
             // The offset from the centre has no length and so no direction; the result must be
             // zero, and a NaN would fail the comparison.
             v->SetPhysicsMode(PhysicsMode::RadialForce);
             v->SetRadialCentre(v->transform());
         },
         {0, 0, 0}},
        {"damping removes its fraction per component", {}, {}, {1, 0, 0}, {10, 10, 10},
         [](PhysicsVolume* v) {
             // The fraction is taken whole in each step, not scaled by the step's length: 10
             // becomes 9 at 0.1, 5 at 0.5 and stays 10 at 0.
             v->SetAddDamping(true);
             v->SetPositionDamping({0.1f, 0.5f, 0});
         },
         {9, 5, 10}},
        {"a speed of 250 leaves at the cap of 200", {}, {}, {1, 0, 0}, {250, 0, 0},
         [](PhysicsVolume* v) { v->SetUseMaxExitSpeed(true); },
         {200, 0, 0}},
        {"gravity is cancelled for a loose body", {0, -9.81f, 0}, {}, {1, 0, 0}, {},
         [](PhysicsVolume* v) { v->SetTurnOffGravity(true); },
         {0, 0, 0}},
        {"without any effect gravity acts", {0, -9.81f, 0}, {}, {1, 0, 0}, {}, [](PhysicsVolume*) {},
         {0, -9.81f * cStep, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Gravity is global and the previous row may have left its own value, so it is cleared
        // before this row's ball exists.
        NoGameGravity();
        PhysicsVolume* volume = Volume({}, row.volumeRotation);
        row.set(volume);
        vb::Rigidbody* body = Ball(row.at);
        // This step only gets the ball tracked; the measured one comes after gravity and the start
        // velocity are set.
        vb::Engine::Step();
        ASSERT_EQ(volume->TrackedRigidbodies().size(), 1u);
        game->SetEnabled(false);
        vb::Physics::SetGravity(row.gravity);
        // Also wipes any speed the effect gave the ball during the tracking step.
        body->SetVelocity(row.startVelocity);
        vb::Engine::Step();
        vb::Vector3 v = body->velocity();
        EXPECT_NEAR(v.x, row.expected.x, 1e-3f);
        EXPECT_NEAR(v.y, row.expected.y, 1e-3f);
        EXPECT_NEAR(v.z, row.expected.z, 1e-3f);
        EXPECT_TRUE(body->useGravity()) << "a loose body's own gravity switch is left alone";
        // Both go at once, as a leftover ball would make the next row's tracked count 2.
        vb::DestroyImmediate(volume->gameObject());
        vb::DestroyImmediate(body->gameObject());
    }
}

// Covers three ways off the tracked list: moving out of the box, being destroyed while inside, and
// a game reset.
TEST_F(PhysicsVolumeTest, LeavingDestroyedAndResetBodiesAreDropped) {
    NoGameGravity();
    PhysicsVolume* volume = Volume();
    vb::Rigidbody* leaving = Ball({1, 0, 0});
    vb::Rigidbody* doomed = Ball({-1, 0, 0});
    vb::Engine::Step();
    ASSERT_EQ(volume->TrackedRigidbodies().size(), 2u);
    leaving->SetPosition({30, 0, 0});
    vb::Engine::StepFrames(2);
    ASSERT_EQ(volume->TrackedRigidbodies().size(), 1u);
    EXPECT_EQ(volume->TrackedRigidbodies()[0].get(), doomed);

    // Capture starts just before the destruction, so the error count covers the frames in which
    // the volume meets a dead body.
    vb::LogCapture log;
    vb::Destroy(doomed->gameObject());
    vb::Engine::StepFrames(2);
    EXPECT_TRUE(volume->TrackedRigidbodies().empty());
    EXPECT_EQ(log.CountLevel(vb::LogLevel::Error), 0);

    Ball({2, 0, 0});
    vb::Engine::Step();
    ASSERT_EQ(volume->TrackedRigidbodies().size(), 1u);
    // The ball is still inside and no frame runs before the check, so the reset event itself has
    // to empty the list.
    game->OnResetGame.Invoke();
    EXPECT_TRUE(volume->TrackedRigidbodies().empty());
}

// The player's figure floating weightless with its ragdoll active, and a game controller for resets.
class PhysicsVolumeFigureTest : public RigFixture {
protected:
    // The game controller sets the world's gravity every frame; a test that chooses its own stops it.
    void NoGameGravity() {
        game->SetEnabled(false);
        vb::Physics::SetGravity({});
    }
    void SetUp() override {
        RigFixture::SetUp();
        game = vb::GameObject::Create("GameController")->AddComponent<GameController>();
        game->SetGameInProgress(true);
        EquipAndReset();
        character->Init(true, "Player");
        NoGameGravity();
        figure->transform()->SetPosition({0, 3, 0});
        character->Reset(figure->transform());
        vb::Engine::StepFrames(5);
        character->SetJumped(true);
        rig->ActivateRagdoll();
        // A zero launch keeps the ragdoll hovering, so the head and pelvis positions a test reads
        // still hold some frames later.
        rig->ShootRagdoll({}, true);
        vb::Engine::StepFrames(2);
    }
    PhysicsVolume* VolumeAround(const vb::Vector3& at, float size) {
        vb::GameObject* go = vb::GameObject::Create("Volume");
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<vb::BoxCollider>();
        box->SetSize({size, size, size});
        box->SetIsTrigger(true);
        auto* volume = go->AddComponent<PhysicsVolume>();
        volume->SetTurnOffGravity(true);
        return volume;
    }
    // With world gravity at zero nothing falls either way, so the switches show the volume's
    // effect: the full count means untouched, 0 means wholly weightless.
    int BodiesWithGravity() const {
        int n = 0;
        for (vb::Rigidbody* b : rig->RagdollRigidbodies()) n += b->useGravity() ? 1 : 0;
        return n;
    }
    GameController* game = nullptr;
};

TEST_F(PhysicsVolumeFigureTest, TheRagdollCountsOnlyOnceItsPelvisIsInside) {
    const int all = static_cast<int>(rig->RagdollRigidbodies().size());
    // Guards the later counts: with no bodies at all, "all" and 0 would be the same number.
    ASSERT_GT(all, 5);
    ASSERT_EQ(BodiesWithGravity(), all);
    // Around the head alone: a limb does not bring the figure in.
    vb::Rigidbody* head = Body("Head");
    ASSERT_NE(head, nullptr);
    // The box spans from 0.05 below to 0.25 above the head's position, which keeps it clear of the
    // pelvis.
    PhysicsVolume* headOnly = VolumeAround(head->position() + vb::Vector3(0, 0.1f, 0), 0.3f);
    vb::Engine::StepFrames(3);
    EXPECT_TRUE(headOnly->TrackedCharacters().empty());
    EXPECT_TRUE(headOnly->TrackedRigidbodies().empty()) << "figure parts are never loose bodies";
    EXPECT_EQ(BodiesWithGravity(), all);
    vb::DestroyImmediate(headOnly->gameObject());

    // Around the pelvis: the whole ragdoll goes weightless.
    PhysicsVolume* volume = VolumeAround(rig->RagdollPelvis()->position(), 0.6f);
    vb::Engine::StepFrames(3);
    ASSERT_EQ(volume->TrackedCharacters().size(), 1u);
    // The entry is the rig, listed once however many of its bodies overlap the box.
    EXPECT_EQ(volume->TrackedCharacters()[0].get(), rig);
    EXPECT_EQ(BodiesWithGravity(), 0);

    // Leaving switches gravity back on for every body.
    rig->ShootRagdoll({0, 0, 4}, true);
    // The pelvis has only to drift past the box's half edge of 0.3, which these frames give it
    // time to do.
    vb::Engine::StepFrames(20);
    EXPECT_TRUE(volume->TrackedCharacters().empty());
    EXPECT_EQ(BodiesWithGravity(), all);
}

}  // namespace
}  // namespace Pellow::test
