// The Character's look-ahead checks and its hand-offs to the level's mechanics (trampolines, cannons,
// slides, portals, vessels).
#include "character/Character.h"
#include "rendering/portals/PortalCharacterTraveller.h"

#include "liveops/AnalyticsService.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "character/CharacterCollider.h"
#include "character/CharacterDetails.h"
#include "character/CharacterFlipCounter.h"
#include "character/CharacterLeanHelper.h"
#include "character/CharacterUtils.h"
#include "character/ISlideRide.h"
#include "character/IVesselRide.h"
#include "character/CharacterOutfit.h"
#include "character/CharacterProps.h"
#include "character/CharacterShadow.h"
#include "character/HeldProp.h"
#include "character/HumanoidOutfit.h"
#include "character/CharacterInternals.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/puppet/Muscle.h"
#include "engine/text/Localization.h"
#include "ui/screens/InGameViewModel.h"
#include "ui/screens/ObjectivesBar.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/puppet/Puppet.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"
#include "foundation/config/CatalogCharacterConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/PlayerConfig.h"
#include "foundation/audio/SoundController.h"
#include "foundation/audio/VibrationController.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/LevelTarget.h"
#include "gameflow/TrajectoryPredictor.h"
#include "rendering/cameras/CameraShakeCustom.h"
#include "ui/IncentiveTextManager.h"
#include "ui/UIService.h"

namespace Pellow {

using namespace character_internals;

namespace {
// Seconds the limb collisions stay off after the last sighting of a trampoline, so a step in which
// the cast misses the pad doesn't bring them back at once.
constexpr float kNearTrampolineHold = 0.3f;
constexpr float kPerceptionDistance = 3.0f;
constexpr float kPortalExitGate = 1.0f;
// Largest distance between the pelvis and the vessel's attachment point at which
// VesselApproachRoutine attaches the figure.
constexpr float kVesselCaptureDistance = 2.0f;
constexpr float kAxisEase = 0.5f;
}  // namespace

// ---- Look-ahead checks ----

void Character::PerceptionCheck() {
    HumanoidOutfit* rig = Rig();
    if (!rig) return;
    const PlayerConfig& config = Config();
    GameConfig* game = ConfigFinder::Instance()->GameConfig();
    // With no game config loaded the easy rule applies, and the head stops colliding near a pad as
    // well as the legs.
    const bool easy = !game || game->UseEasyTrampolines;
    CharacterCollider* collider = Collider();
    float radius = collider ? collider->Radius() : config.CharacterColliderRadius;
    vb::RaycastHit hit;
    // A figure at rest travels nowhere and sees nothing ahead.
    const vb::Vector3 travel = rig->TravellingDirection();
    // A zero direction ends the test before the cast runs, so seen is false and the hit stays
    // unused.
    bool seen = travel.magnitude() > 0 &&
                vb::Physics::SphereCast(rig->GetCenterOfMass(), radius, travel, &hit, kPerceptionDistance,
                                        config.PerceptionCheckLayers, vb::QueryTriggerInteraction::Ignore);
    // Only the hit the cast reports is tested, so other geometry on the checked layers can hide a
    // pad behind it.
    if (seen && hit.collider && hit.collider->gameObject()->CompareTag("Trampoline")) {
        // Bounce instead of dying: the limbs that would die on the pad stop colliding.
        _timeOfLastNearTrampoline = vb::Time::exactTime();
        if (easy) rig->AllowHeadCollision(false);
        rig->AllowLegCollisions(false);
        return;
    }
    // Reached on each call that sees no pad. With the last sighting at 10.0 s, a miss at 10.2 s
    // leaves the collisions off and one at 10.4 s turns them back on.
    if (TimeSinceNearTrampoline() > kNearTrampolineHold) {
        if (easy) rig->AllowHeadCollision(true);
        rig->AllowLegCollisions(true);
    }
}

// Predicts one second of flight in 0.2 s steps, then casts a single ray along the straight line
// from the centre of mass to the last predicted point. The bend of the arc between the two is not
// tested.
void Character::TrajectoryCheck() {
    HumanoidOutfit* rig = Rig();
    if (!rig) return;
    const vb::Vector3 origin = rig->GetCenterOfMass();
    std::vector<vb::Vector3> points =
        TrajectoryPredictor::GetTrajectoryFromVelocity(origin, rig->CenterOfMassVelocity(), 1.0f, 0.2f);
    // Cleared before every early return, so the flag holds only while the latest check still finds
    // a vessel. TrajectoryCheckVessel raises it again within the same call; otherwise
    // VesselApproachRoutine ends on its next pass.
    _isApproachingVessel = false;
    if (points.empty()) return;
    const vb::Vector3 chord = points.back() - origin;
    const vb::Vector3 direction = chord.normalized();
    if (direction.magnitude() == 0) return;
    vb::RaycastHit hit;
    // Triggers count as hits here, unlike in PerceptionCheck and SliceCheck, which ignore them.
    if (!vb::Physics::Raycast(origin, direction, &hit, chord.magnitude(), Config().TrajectoryCheckLayers,
                              vb::QueryTriggerInteraction::Collide) ||
        !hit.collider)
        return;
    const int layer = hit.collider->gameObject()->layer();
    if (layer == vb::Layers::NameToLayer("PortalScreen")) {
        TrajectoryCheckPortal(hit, direction);
    } else if (layer == vb::Layers::NameToLayer("Vessel")) {
        TrajectoryCheckVessel(hit, direction);
    }
}

void Character::TrajectoryCheckPortal(const vb::RaycastHit& hit, const vb::Vector3& direction) {
    // The collider that was hit is the screen, and the portal's script is looked up from its
    // parent.
    vb::Transform* parent = hit.collider->transform()->parent();
    IPortalPassage* portal = parent ? CharacterUtils::FindHandoff<IPortalPassage>(parent->gameObject(), false) : nullptr;
    if (!portal) {
        vb::Log::Error("Hit portal screen but no portal script was found on parent '" +
                       (parent ? parent->gameObject()->name() : std::string()) + "'");
        return;
    }
    SetApproachingHole(hit.point, direction, portal);
}

void Character::TrajectoryCheckVessel(const vb::RaycastHit& hit, const vb::Vector3& /*direction*/) {
    IVesselApproach* vessel = CharacterUtils::FindHandoff<IVesselApproach>(hit.collider->gameObject());
    if (!vessel) {
        vb::Log::Error("Hit vessel but no Vessel script was found '" + hit.collider->gameObject()->name() + "'");
        return;
    }
    IVesselRide* ride = vessel->Ride();
    // A detached ride is not approached. The flag is still false from TrajectoryCheck, so a
    // routine that is already running stops too.
    if (!ride || ride->Detached()) return;
    _isApproachingVessel = true;
    _vessel = vessel;
    // The check can find the same vessel many times during one approach; the running test keeps
    // that from starting a second routine.
    if (!vb::IsRunning(_vesselApproachRoutine))
        _vesselApproachRoutine = vb::StartRoutine(this, VesselApproachRoutine(_vessel));
    if (HumanoidOutfit* rig = Rig()) rig->PlayVesselClip(ride);
}

void Character::SliceCheck() {
    HumanoidOutfit* rig = Rig();
    if (!rig) return;
    // The sphere starts 2 units above and 3 units ahead of the centre of mass and moves 4 down, so
    // its centre sweeps from 2 above to 2 below that height.
    const vb::Vector3 origin = rig->GetCenterOfMass() + vb::Vector3::up() * 2.0f + AxisHelperY()->forward() * 3.0f;
    _nearSlice = vb::Physics::SphereCast(origin, 1.0f, vb::Vector3::down(), nullptr, 4.0f,
                                         vb::Layers::GetMask({"Sliceable"}), vb::QueryTriggerInteraction::Ignore);
}

// ---- Mechanic hand-offs ----

void Character::TakeLevelTarget(LevelTarget* target) {
    // The number moves on only when the target changes, so repeated bounces on one pad count once.
    // Only the current target is compared: going back to an earlier one counts again.
    if (target == _currentLevelTarget.get()) return;
    _currentLevelTarget = target;
    ++_currentLevelTargetNumber;
}

void Character::LandedOnTrampoline(ITrampolineHandoff* trampoline) {
    HumanoidOutfit* rig = Rig();
    if (!trampoline || !rig) return;
    _timeOfLastTrampolineJump = vb::Time::exactTime();
    // Read once, before the launch, so the new axis and the bounce velocity are worked out for the
    // same point.
    const vb::Vector3 landing = rig->GetCenterOfMass();
    ChangeAxis(vb::Quaternion::LookRotation(trampoline->GetNewAxis(landing)), nullptr, kAxisEase, kAxisEase);
    // A figure riding a vessel passes the bounce to the vessel; only a free figure has its own
    // ragdoll shot.
    if (rig->IsAttachedToVessel() && rig->ActiveVessel()) {
        rig->ActiveVessel()->Jump(trampoline->GetBounceVelocity(landing));
    } else {
        rig->ShootRagdoll(trampoline->GetBounceVelocity(landing), true);
        rig->PlayPostTrampoline();
    }
    TakeLevelTarget(trampoline->GetLevelTarget());
}

void Character::LandedOnCanon(ICannonHandoff* cannon) {
    // One cannon at a time: a landing is ignored until CannonStep has fired the held cannon and
    // let go of it.
    if (!cannon || _cannonBeingFiredFrom) return;
    _cannonBeingFiredFrom = cannon;
    _currentCannonMode = cannon->CannonFireMode();
    cannon->CharacterReady();
}

// Does nothing without a held cannon. Until _tucked is set, each call pins the figure in the seat
// and returns; the first call after that fires once and releases the cannon.
void Character::CannonStep(HumanoidOutfit* rig) {
    ICannonHandoff* cannon = _cannonBeingFiredFrom.get();
    if (!cannon) return;
    vb::Transform* barrel = cannon->BarrelPivot();
    if (!_tucked) {
        // Waiting in the seat.
        vb::Rigidbody* pelvis = rig->RagdollPelvis();
        if (pelvis && cannon->CharacterPoint()) pelvis->transform()->SetPosition(cannon->CharacterPoint()->position());
        rig->FreezeRagdoll();
        if (barrel) {
            // The pelvis looks along the barrel's up axis and is then pitched by -40 and turned by
            // 180 degrees within that frame, while the character's axis follows the barrel's
            // forward.
            if (pelvis)
                pelvis->transform()->SetRotation(vb::Quaternion::LookRotation(barrel->up()) *
                                                 vb::Quaternion::Euler(-40, 180, 0));
            ChangeAxis(vb::Quaternion::LookRotation(barrel->forward()), nullptr, kAxisEase, kAxisEase);
        }
        return;
    }
    cannon->Fire();
    _isExitingPortal = true;
    // A bullet shot aims at the target after the cannon's own, at its target transform if it has
    // one and otherwise at its own position. Other modes use the cannon's fire direction.
    if (cannon->CannonFireMode() == CannonMode::Bullet) {
        vb::Vector3 aim = cannon->CannonPosition();
        if (LevelTarget* target = cannon->GetLevelTarget(); target && target->NextTarget()) {
            LevelTarget* next = target->NextTarget();
            aim = next->TargetTransform() ? next->TargetTransform()->position() : next->transform()->position();
        }
        // Normalising makes the speed depend on the fire force alone. With the aim 3 up and 4
        // ahead and a force of 20, the launch is 12 up and 16 ahead.
        rig->ShootRagdoll((aim - cannon->CannonPosition()).normalized() * cannon->FireForce(), true);
        // A bullet flies straight.
        rig->ToggleRagdollGravity(false);
    } else {
        rig->ShootRagdoll(cannon->GetFireDirection() * cannon->FireForce(), true);
        // A bullet shot skips this, so its mode stays set after the cannon is released.
        _currentCannonMode = CannonMode::None;
    }
    rig->PlayPostTrampoline();
    // Letting go ends the firing: later calls return at the top, and LandedOnCanon accepts a
    // cannon again.
    _cannonBeingFiredFrom = HandoffRef<ICannonHandoff>();
}

void Character::ReachedEndOfSlide() {
    HumanoidOutfit* rig = Rig();
    ISlideRide* slide = rig ? rig->ActiveSlide() : nullptr;
    if (slide) {
        const vb::Vector3 com = rig->GetCenterOfMass();
        ChangeAxis(vb::Quaternion::LookRotation(slide->GetNewAxis(com)), nullptr, kAxisEase, kAxisEase);
        // The slide decides whether the figure is launched at its end. If not, only the axis
        // changes and the figure keeps its own motion.
        if (slide->ModifyPlayerVelocityToReachNextTarget()) {
            rig->FreezeRagdoll();
            rig->ShootRagdoll(slide->GetFireVelocity(com), true);
        }
    }
    // Counted directly and not through TakeLevelTarget, so every call adds one, even when no slide
    // is active.
    ++_currentLevelTargetNumber;
}

void Character::SetApproachingHole(const vb::Vector3& entryPoint, const vb::Vector3& entryDirection,
                                   IPortalPassage* portal) {
    if (!portal) return;
    // The first portal seen is kept for the whole approach, and its collision change and level
    // target are applied once. Other portals are ignored until TraveledThroughHole clears the
    // flag.
    if (!_isApproachingPortal) {
        _isApproachingPortal = true;
        _entryPortal = portal;
        SetCharacterCollision(false);
        TakeLevelTarget(portal->GetLevelTarget());
    }
    // Later checks of the same portal refresh the impact point and direction, which follow the
    // figure's changing path.
    if (portal == _entryPortal.get()) {
        _impactPointOnHole = entryPoint;
        _impactDirectionOnHole = entryDirection.normalized();
    }
}

// Ends the approach but keeps the entry portal, because PortalExitCheck finds the exit through its
// link. Collision is not restored here; that waits until the figure has cleared the exit plane.
void Character::TraveledThroughHole(IPortalPassage* /*portal*/) {
    _timeOnLastTravelledThroughHole = vb::Time::exactTime();
    _isApproachingPortal = false;
    _isExitingPortal = true;
}

void Character::CrossedPortalPlane(IPortalPassage* exitPortal) {
    if (!exitPortal) return;
    // Taken from each portal crossed, so leaving through one outside a wormhole clears the flag.
    _isInWormhole = exitPortal->IsInsideWormhole();
    if (_isInWormhole)
        if (IWormholeEntry* wormhole = exitPortal->Wormhole()) wormhole->CharacterEntererdWormhole(this);
}

void Character::PortalExitCheck() {
    // Waits until a second after the jump and until no portal is being approached, so the
    // collision that SetApproachingHole switched off is not restored in the middle of an approach.
    if (!_jumped || TimeSinceJump() < kPortalExitGate || _isApproachingPortal || !_isExitingPortal) return;
    IPortalPassage* entry = _entryPortal.get();
    IPortalPassage* exit = entry ? entry->LinkedPortal() : nullptr;
    if (!exit) return;
    const vb::Plane plane = exit->PortalPlane();
    const BoundingSphere sphere = CharacterBoundingSphere();
    // The figure is clear once its whole sphere lies on one side of the plane, whichever side that
    // is. With a radius of 1.2, a distance of 1.0 still touches the plane and 1.3 is clear.
    if (std::fabs(plane.GetDistanceToPoint(sphere.center)) > sphere.radius) {
        _isExitingPortal = false;
        SetCharacterCollision(true);
    }
}

// The radius is the half diagonal of the box around the ragdoll's colliders, so the sphere
// encloses the box in any direction. Extents of 1, 2 and 2 give a radius of 3.
BoundingSphere Character::CharacterBoundingSphere() const {
    HumanoidOutfit* rig = Rig();
    vb::Bounds box = CharacterUtils::GetBoundsFromColliders(rig ? rig->RagdollColliders() : std::vector<vb::Collider*>{});
    return {box.center(), box.extents().magnitude()};
}

vb::Routine Character::VesselApproachRoutine(HandoffRef<IVesselApproach> vessel) {
    // The figure can be destroyed while the routine waits for a frame, so this reference is tested
    // before any member is touched.
    vb::Ref<Character> self(this);
    for (;;) {
        if (!self) co_return;
        if (!_isApproachingVessel || !vessel) {
            // The handle is cleared on the way out, so the next sighting of a vessel starts a new
            // routine.
            _vesselApproachRoutine = {};
            co_return;
        }
        HumanoidOutfit* rig = Rig();
        vb::Rigidbody* pelvis = rig ? rig->RagdollPelvis() : nullptr;
        if (pelvis &&
            vb::Vector3::Distance(pelvis->transform()->position(), vessel->PelvisAttachmentPoint()) <=
                kVesselCaptureDistance) {
            // With the flag down the routine ends on its next pass, unless TrajectoryCheck has
            // seen a vessel again in the meantime. The test below keeps an attached figure from
            // being attached twice.
            _isApproachingVessel = false;
            if (!rig->IsAttachedToVessel()) rig->AttachToVessel(vessel->Ride());
        }
        co_await vb::WaitForNextFrame();
    }
}

}  // namespace Pellow
