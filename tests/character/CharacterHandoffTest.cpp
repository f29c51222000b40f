/*
 * Checks how a flying figure is handed over to trampolines, cannons, portals and vessels, and how
 * it gets its own flight back. Launch puts the ragdoll into the air at a known velocity, with
 * gravity off unless a test turns it on, so positions follow from speed and frame count. Some
 * tests call the landing or travel methods directly; others place a box on a checked layer and let
 * the character's look-ahead find it while frames are stepped. The fakes record what the character
 * asked of them.
 */
#include "character/CharacterCollider.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/PlayerConfig.h"
#include "gameflow/LevelTarget.h"
#include "tests/character/HandoffFakes.h"
#include "tests/character/RigFixture.h"

namespace Pellow::test {
namespace {

// A figure flying weightless along +z at 3 units above the ground, its ragdoll active.
class CharacterHandoffTest : public RigFixture {
protected:
    void SetUp() override {
        RigFixture::SetUp();
        EquipAndReset();
        character->Reset(figure->transform());
        vb::Physics::SetGravity({0, 0, 0});
        config = ConfigFinder::Instance()->PlayerConfig();
    }
    // The move comes before Reset because Reset is given the figure's transform. The reset also
    // drops what an earlier round of a loop left behind, and SetJumped comes before the ragdoll is
    // shot so that the flight checks see a jump.
    void Launch(const vb::Vector3& velocity, const vb::Vector3& at = {0, 3, 0}) {
        figure->transform()->SetPosition(at);
        character->Reset(figure->transform());
        vb::Engine::StepFrames(5);
        character->SetJumped(true);
        rig->ActivateRagdoll();
        rig->ShootRagdoll(velocity, true);
    }
    // The layer decides which of the character's checks can hit the box. Portal screens and vessel
    // hulls are made as triggers: the look-ahead still finds them, but the ragdoll flies into them
    // without being stopped.
    vb::GameObject* Box(const char* name, const vb::Vector3& at, const vb::Vector3& size, const char* layer,
                        bool trigger = false) {
        vb::GameObject* o = vb::GameObject::Create(name);
        o->transform()->SetPosition(at);
        o->SetLayer(vb::Layers::NameToLayer(layer));
        auto* box = o->AddComponent<vb::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return o;
    }
    LevelTarget* Target(const char* name, const vb::Vector3& at) {
        vb::GameObject* o = vb::GameObject::Create(name);
        o->transform()->SetPosition(at);
        return o->AddComponent<LevelTarget>();
    }
    // One body outside the tolerance is enough to fail, so a velocity given to the pelvis alone
    // does not pass.
    bool AllBodiesMoveAt(const vb::Vector3& v, float tolerance = 1e-3f) const {
        for (vb::Rigidbody* body : rig->RagdollRigidbodies())
            if ((body->velocity() - v).magnitude() > tolerance) return false;
        return true;
    }
    // One lower leg stands for the limbs whose collisions are switched together; the head is asked
    // separately because it follows another rule.
    bool LegsCollide() const { return Body("LeftLowerLeg")->detectCollisions(); }
    bool HeadCollides() const { return Body("Head")->detectCollisions(); }
    PlayerConfig* config = nullptr;
};

TEST_F(CharacterHandoffTest, TrampolineBounceRedirectsAndCountsOnlyNewTargets) {
    Launch({0, -2, 3});
    LevelTarget* first = Target("First", {0, 0, 10});
    LevelTarget* second = Target("Second", {10, 0, 10});
    auto* a = vb::GameObject::Create("A")->AddComponent<FakeTrampoline>();
    auto* b = vb::GameObject::Create("B")->AddComponent<FakeTrampoline>();
    a->target = first;
    b->target = second;
    character->LandedOnTrampoline(a);
    EXPECT_TRUE(AllBodiesMoveAt(a->bounce));
    EXPECT_LT((character->Axis() - a->axis).magnitude(), 1e-4f);
    EXPECT_EQ(character->CurrentLevelTargetNumber(), 1);
    character->LandedOnTrampoline(a);
    EXPECT_EQ(character->CurrentLevelTargetNumber(), 1) << "the same target again";
    character->LandedOnTrampoline(b);
    EXPECT_EQ(character->CurrentLevelTargetNumber(), 2);
    EXPECT_EQ(character->CurrentLevelTarget(), second);

    // A ridden vessel takes the bounce instead of the bodies.
    auto* vessel = vb::GameObject::Create("Vessel")->AddComponent<FakeVessel>();
    rig->AttachToVessel(vessel);
    // The bodies were given b's earlier bounce a moment ago. Without a new value here, they could
    // still be moving at it, and the last check could not tell a bounce passed to the vessel from
    // one given to the bodies.
    b->bounce = {0, 20, 0};
    character->LandedOnTrampoline(b);
    EXPECT_EQ(vessel->jumped, b->bounce);
    EXPECT_FALSE(AllBodiesMoveAt(b->bounce));
}

// Both modes share the seating and differ after the shot. A cannon ball falls under gravity and
// its mode is cleared; a bullet stays weightless and keeps its mode.
TEST_F(CharacterHandoffTest, CannonSeatsFiresAndBulletShotsFlyWeightless) {
    struct Row {
        CannonMode mode;
        CannonMode modeAfter;
        bool gravityAfter;
    };
    for (Row row : {Row{CannonMode::CannonBall, CannonMode::None, true}, Row{CannonMode::Bullet, CannonMode::Bullet, false}}) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        Launch({0, 0, 3});
        // Turned on only after the launch. With gravity off, the check that no body uses it while
        // seated, and the different flights after the shot, would show nothing in the motion.
        vb::Physics::SetGravity({0, -9, 0});
        vb::GameObject* cannonObject = vb::GameObject::Create("Cannon");
        cannonObject->transform()->SetPosition({0, 3, 4});
        auto* cannon = cannonObject->AddComponent<FakeCannon>();
        auto* other = vb::GameObject::Create("Other")->AddComponent<FakeCannon>();
        vb::Transform* seat = vb::GameObject::Create("Seat")->transform();
        seat->SetPosition({0, 3.5f, 4});
        vb::Transform* barrel = vb::GameObject::Create("Barrel")->transform();
        barrel->SetRotation(vb::Quaternion::Euler(-30, 90, 0));
        cannon->seat = seat;
        cannon->barrel = barrel;
        cannon->mode = row.mode;
        LevelTarget* target = Target("Here", {0, 0, 0});
        // The next target stands straight above the seat, at (0, 13, 4) against (0, 3.5, 4). A
        // shot aimed at it goes along (0, 1, 0), the direction expected of the bullet below,
        // whereas the cannon ball takes the cannon's own fire direction.
        LevelTarget* next = Target("Next", {0, 13, 4});
        target->SwitchNextLevelTarget(next);
        cannon->target = target;

        character->LandedOnCanon(cannon);
        character->LandedOnCanon(other);
        EXPECT_EQ(cannon->ready, 1);
        EXPECT_EQ(other->ready, 0) << "a second cannon while seated is ignored";
        EXPECT_EQ(character->CurrentCannonMode(), row.mode);
        vb::Engine::StepFrames(8);
        // Held in the seat, weightless (the joints may still settle the limbs around the pelvis).
        EXPECT_LT(vb::Vector3::Distance(rig->RagdollPelvis()->transform()->position(), seat->position()), 0.05f);
        EXPECT_LT(rig->CenterOfMassVelocity().magnitude(), 0.5f);
        for (vb::Rigidbody* body : rig->RagdollRigidbodies()) EXPECT_FALSE(body->useGravity());
        // The axis follows the barrel's heading only. Dropping the height from a barrel pitched by
        // 30 degrees leaves a vector shorter than 1, so it is normalised before the comparison.
        vb::Vector3 flatBarrel = barrel->forward();
        flatBarrel.y = 0;
        EXPECT_LT((character->Axis() - flatBarrel.normalized()).magnitude(), 1e-3f);

        // While the figure is seated, the player's hold fires the cannon instead of starting a
        // tuck, and the shot leaves within the next frame.
        character->Flip();
        vb::Engine::Step();
        EXPECT_EQ(cannon->fired, 1);
        EXPECT_EQ(character->CannonBeingFiredFrom(), nullptr);
        EXPECT_TRUE(character->IsExitingPortal());
        EXPECT_EQ(character->CurrentCannonMode(), row.modeAfter);
        const vb::Vector3 shot = row.mode == CannonMode::Bullet ? vb::Vector3{0, 1, 0} * cannon->force
                                                                : cannon->fireDirection * cannon->force;
        EXPECT_EQ(rig->RagdollPelvis()->useGravity(), row.gravityAfter);
        character->Release();
        vb::Engine::StepFrames(30);
        // Half a second later a bullet still flies at the shot's speed; a cannon ball has slowed.
        const float rise = rig->CenterOfMassVelocity().y;
        if (row.mode == CannonMode::Bullet) {
            EXPECT_NEAR(rise, shot.y, 0.05f);
        } else {
            // Thirty frames are 0.5 s, so gravity of 9 takes 4.5 off the upward speed. The wide
            // tolerance allows for the limbs still moving against each other.
            EXPECT_NEAR(rise, shot.y - 9 * 0.5f, 0.3f);
        }
    }
}

// Follows one trip: sighting, passing the hole, leaving, then a wormhole. The linked exit's plane
// lies at z = -100, more than 100 units behind the figure, so distance alone would end the exit at
// once and only the time rule can hold it back.
TEST_F(CharacterHandoffTest, PortalApproachTravelAndExitAfterOneSecond) {
    config->TrajectoryCheckLayers = vb::Layers::GetMask({"PortalScreen"});
    auto* entry = vb::GameObject::Create("EntryPortal")->AddComponent<FakePortal>();
    auto* exit = vb::GameObject::Create("ExitPortal")->AddComponent<FakePortal>();
    entry->linked = exit;
    entry->target = Target("PortalTarget", {0, 0, 30});
    exit->plane = vb::Plane(vb::Vector3{0, 0, 1}, vb::Vector3{0, 0, -100});
    // The screen is 0.2 thick around z = 6, so its near face, where the impact point must lie, is
    // at 5.9. It is a child of the portal because the portal is looked up on the parent of
    // whatever was hit.
    vb::GameObject* screen = Box("Screen", {0, 4, 6}, {4, 4, 0.2f}, "PortalScreen", true);
    screen->transform()->SetParent(entry->transform(), true);
    Launch({0, 0, 8});

    vb::Engine::StepFrames(10);  // 0.17 s: too soon to look ahead
    EXPECT_FALSE(character->IsApproachingPortal());
    // Twenty frames at 8 units a second bring the figure about 2.7 units along, still some 3 units
    // short of the screen. The approach is thus found by looking ahead, not by touching.
    vb::Engine::StepFrames(10);
    ASSERT_TRUE(character->IsApproachingPortal());
    EXPECT_EQ(character->EntryPortalBeingTraveledThrough(), entry);
    EXPECT_EQ(character->CurrentLevelTargetNumber(), 1);
    EXPECT_NEAR(character->ImpactPointOnPortal().z, 5.9f, 0.05f);
    EXPECT_GT(character->ImpactDirectionOnPortal().z, 0.99f);
    const int throughHole = vb::Layers::NameToLayer("CharacterThroughHole");
    for (vb::Collider* c : rig->RagdollColliders()) EXPECT_EQ(c->gameObject()->layer(), throughHole);

    character->TraveledThroughHole(entry);
    EXPECT_FALSE(character->IsApproachingPortal());
    EXPECT_TRUE(character->IsExitingPortal());
    // An inactive screen can no longer be hit, so the entry cannot be sighted again during the
    // wait.
    screen->SetActive(false);
    // Far from the exit plane already, but the exit waits for a second of flight.
    while (character->TimeSinceJump() < 0.95f) {
        vb::Engine::Step();
        ASSERT_TRUE(character->IsExitingPortal()) << "at " << character->TimeSinceJump();
    }
    // Five frames add about 0.08 s to the 0.95 s reached by the loop, which carries the flight
    // just past one second.
    vb::Engine::StepFrames(5);
    EXPECT_FALSE(character->IsExitingPortal());
    for (vb::Collider* c : rig->RagdollColliders()) EXPECT_NE(c->gameObject()->layer(), throughHole);

    auto* wormhole = vb::GameObject::Create("Wormhole")->AddComponent<FakeWormhole>();
    exit->insideWormhole = true;
    exit->wormhole = wormhole;
    character->CrossedPortalPlane(exit);
    EXPECT_TRUE(character->IsInWormhole());
    EXPECT_EQ(wormhole->entered, 1);
}

TEST_F(CharacterHandoffTest, PortalScreenWithoutAPortalOnlyLogs) {
    config->TrajectoryCheckLayers = vb::Layers::GetMask({"PortalScreen"});
    vb::GameObject* holder = vb::GameObject::Create("Holder");
    Box("Screen", {0, 4, 6}, {4, 4, 0.2f}, "PortalScreen", true)->transform()->SetParent(holder->transform(), true);
    Launch({0, 0, 8});
    vb::LogCapture log;
    vb::Engine::StepFrames(20);
    // At least one, not exactly one: the screen stays in the flight path, so the check may report
    // it in several frames.
    EXPECT_GE(log.Count("Hit portal screen but no portal script was found on parent 'Holder'", vb::LogLevel::Error), 1);
    EXPECT_FALSE(character->IsApproachingPortal());
}

// At 8 units a second the figure covers about 2.7 units in the first 20 frames and 8 in all 60,
// which takes it to the hull's centre. A detached vessel on the same path must be neither
// approached nor boarded.
TEST_F(CharacterHandoffTest, VesselOnThePathIsBoardedWithinTwoUnitsUnlessDetached) {
    config->TrajectoryCheckLayers = vb::Layers::GetMask({"Vessel"});
    for (bool detached : {true, false}) {
        SCOPED_TRACE(detached ? "detached" : "attached");
        vb::GameObject* hull = Box("Hull", {0, 4, 8}, {2, 2, 2}, "Vessel", true);
        auto* vessel = hull->AddComponent<FakeVessel>();
        vessel->detached = detached;
        Launch({0, 0, 8});
        vb::Engine::StepFrames(20);
        EXPECT_EQ(character->IsApproachingVessel() || rig->IsAttachedToVessel(), !detached);
        vb::Engine::StepFrames(40);
        EXPECT_EQ(vessel->attached, detached ? 0 : 1);
        EXPECT_EQ(rig->IsAttachedToVessel(), !detached);
        // The rig lets go before the hull, which carries the vessel component, is destroyed. The
        // hull has to go as well, or the next round would find two vessels on its path.
        if (rig->IsAttachedToVessel()) rig->DetachFromVessel();
        vb::DestroyImmediate(hull);
    }
}

// After 20 frames at 30 units a second the figure is near z = 10, with the hull's near face at 29,
// so the approach is running but boarding is still far off when the reset comes.
TEST_F(CharacterHandoffTest, ResetForgetsAVesselApproach) {
    config->TrajectoryCheckLayers = vb::Layers::GetMask({"Vessel"});
    vb::GameObject* hull = Box("Hull", {0, 4, 30}, {2, 2, 2}, "Vessel", true);
    auto* vessel = hull->AddComponent<FakeVessel>();
    Launch({0, 0, 30});
    vb::Engine::StepFrames(20);
    ASSERT_TRUE(character->IsApproachingVessel());
    ASSERT_TRUE(character->IsVesselApproachRunning());
    character->Reset(figure->transform());
    EXPECT_FALSE(character->IsApproachingVessel());
    EXPECT_EQ(character->Vessel(), nullptr);
    EXPECT_FALSE(character->IsVesselApproachRunning());
    // The standing figure next to the vessel is not taken aboard.
    hull->transform()->SetPosition(figure->transform()->position());
    // The hull now sits on the figure, well within boarding distance. An approach that had
    // survived the reset would board during these frames.
    vb::Engine::StepFrames(10);
    EXPECT_EQ(vessel->attached, 0);
}

// The times are counted in 60ths of a second. At 12 frames (0.2 s) the look-ahead has not begun;
// at 18 (0.3 s) it has seen the pad. With easy trampolines the head's collisions go off too, with
// hard ones only the limbs'.
TEST_F(CharacterHandoffTest, TrampolineAheadSwitchesLimbCollisionsOffUntilOutOfSight) {
    config->PerceptionCheckLayers = vb::Layers::GetMask({"Default"});
    for (bool easy : {true, false}) {
        SCOPED_TRACE(easy ? "easy trampolines" : "hard trampolines");
        ConfigFinder::Instance()->GameConfig()->UseEasyTrampolines = easy;
        vb::GameObject* pad = Box("Pad", {0, 4, 3.5f}, {4, 4, 0.5f}, "Default");
        pad->SetTag("Trampoline");
        Launch({0, 0, 2});
        vb::Engine::StepFrames(12);
        EXPECT_TRUE(LegsCollide()) << "no look-ahead in the first quarter second";
        vb::Engine::StepFrames(6);
        EXPECT_FALSE(LegsCollide());
        EXPECT_EQ(HeadCollides(), !easy);
        // The pad disappears before the figure reaches it. Collisions are still off 15 frames
        // later and back on after 20, so the switch outlasts the last sighting by a quarter of a
        // second.
        vb::DestroyImmediate(pad);
        vb::Engine::StepFrames(15);  // 0.25 s since the last sighting
        EXPECT_FALSE(LegsCollide());
        vb::Engine::StepFrames(5);
        EXPECT_TRUE(LegsCollide());
        EXPECT_TRUE(HeadCollides());
    }
}

// The figure hardly moves at 0.1 units a second, so only the log's presence changes the answer. It
// lies 3 units ahead and 2 below, and a single step is enough both to notice it and to forget it.
TEST_F(CharacterHandoffTest, SliceCheckSeesSliceablesAheadAndBelow) {
    Launch({0, 0, 0.1f});
    vb::Engine::Step();
    EXPECT_FALSE(character->NearSlice());
    vb::GameObject* log = Box("Log", {0, 1, 3}, {1, 1, 1}, "Sliceable");
    vb::Engine::Step();
    EXPECT_TRUE(character->NearSlice());
    vb::DestroyImmediate(log);
    vb::Engine::Step();
    EXPECT_FALSE(character->NearSlice());
}

// Unlike a trampoline, a slide end has no target to compare, so the second call counts again.
TEST_F(CharacterHandoffTest, SlideEndAlwaysAdvancesTheTargetCount) {
    character->ReachedEndOfSlide();
    character->ReachedEndOfSlide();
    EXPECT_EQ(character->CurrentLevelTargetNumber(), 2);
}

}  // namespace
}  // namespace Pellow::test
