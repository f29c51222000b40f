/*
 * Drives a rideable vessel from the fixed physics step. Collision and trigger callbacks only stamp
 * contact times and pick the current track; FixedUpdate turns the age of those stamps into a mode
 * (wheels down, afloat, airborne, on a track) and applies the matching thrust, torque, drag and
 * lift. Attach frees the body and hands it the figure's speed. Detach latches the vessel as spent,
 * throws the figure at once and again one frame later through a routine, and OnReset puts back the
 * state that lets it be ridden again. The travel frame in _internalAxis links the steps: tracks
 * write it, and heading and velocity are then turned to it.
 */
#include "mechanics/Vessel.h"

#include <cmath>

#include "character/Character.h"
#include "character/CharacterUtils.h"
#include "character/HumanoidOutfit.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Draw.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/VesselConfig.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "gameflow/LevelTarget.h"
#include "gameflow/TrajectoryPredictor.h"
#include "mechanics/BasketballHoop.h"
#include "mechanics/PhysicsVolume.h"
#include "mechanics/RedirectRule.h"
#include "mechanics/Trampoline.h"
#include "mechanics/VesselDetachVolume.h"
#include "mechanics/WendleSplineGenerator.h"
#include "mechanics/WendleSplineTrigger.h"
#include "foundation/config/CameraConfig.h"

namespace Pellow {

VB_COMPONENT(Vessel);

namespace {
// The rider's easing of its travel axis onto the track's.
constexpr float cAxisEase = 0.1f;
// Snapping acts away from the ends of a track only.
constexpr float cSnapFrom = 0.05f, cSnapTo = 0.95f;

// The isPlaying test lets the physics step call this over and over without restarting an effect
// that already runs. An unset effect is skipped.
void PlayWithChildren(vb::ParticleSystem* system) {
    if (!system) return;
    for (vb::ParticleSystem* p : system->gameObject()->GetComponentsInChildren<vb::ParticleSystem>(true))
        if (!p->isPlaying()) p->Play();
}

void StopWithChildren(vb::ParticleSystem* system) {
    if (!system) return;
    for (vb::ParticleSystem* p : system->gameObject()->GetComponentsInChildren<vb::ParticleSystem>(true))
        if (p->isPlaying()) p->Stop();
}

// Drops the height, so that speed limits and headings compare horizontal travel only and a fast
// fall does not count as speed.
vb::Vector3 Flat(const vb::Vector3& v) { return {v.x, 0, v.z}; }
}  // namespace

void Vessel::Serialize(vb::FieldIO& io) {
    io("_vesselConfig", _vesselConfig);
    io("_flipDirection", _flipDirection);
    io("_lockXZAtStart", _lockXZAtStart);
    io("_animationClip", _animationClip);
    io("_animationTransitionSpeed", _animationTransitionSpeed);
    io("_pelvisAttachmentPoint", _pelvisAttachmentPoint);
    io("_cameraConfig", _cameraConfig);
    io("_accelerateVFX", _accelerateVFX);
    io("_brakeVFX", _brakeVFX);
    io("_models", _models);
}

// Reports an empty slot at the config's type, but not a type past the end of the list: type 3 with
// three models passes, and SetModel then shows nothing.
void Vessel::CheckData(std::vector<std::string>& problems) const {
    if (!_vesselConfig) problems.push_back("field '_vesselConfig': no vessel config set");
    if (!_pelvisAttachmentPoint) problems.push_back("field '_pelvisAttachmentPoint': no attachment point set");
    if (!GetComponent<vb::Rigidbody>()) problems.push_back("the vessel has no Rigidbody on its object");
    if (_vesselConfig && static_cast<int>(_vesselConfig->Type) < static_cast<int>(_models.size()) &&
        !_models[static_cast<size_t>(_vesselConfig->Type)])
        problems.push_back("field '_models': no model for the config's vessel type");
}

// The model is picked by the config's type, so it has to be chosen again whenever the config
// changes.
void Vessel::SetVesselConfig(::Pellow::VesselConfig* config) {
    _vesselConfig = config;
    SetModel();
}

void Vessel::Awake() {
    _rigidBody = GetComponent<vb::Rigidbody>();
    // The start pose is kept in the parent's frame, and OnReset restores it there, so a vessel
    // whose parent has moved returns to its place relative to that parent.
    _initialLocalPosition = transform()->localPosition();
    _initialLocalRotation = transform()->localRotation();
    _internalAxis = transform()->rotation();
    // Attach clears the constraints for the ride; this copy is what OnReset puts back.
    if (_rigidBody) _initialConstraints = _rigidBody->constraints();
    SetModel();
}

// Hides the whole list before showing one entry, so a change of type never leaves two models
// visible. Without a config the vessel stays hidden.
void Vessel::SetModel() {
    for (auto& m : _models)
        if (m) m->SetActive(false);
    if (!_vesselConfig) return;
    const auto index = static_cast<size_t>(_vesselConfig->Type);
    if (index < _models.size() && _models[index]) _models[index]->SetActive(true);
}

void Vessel::Start() {
    _gameController = ServiceLocator::Service<GameController>::Get();
    // The callback goes through the virtual OnReset, so a derived vessel's override runs on reset
    // too.
    _reset.Subscribe(this, [this] { OnReset(); });
    if (ConfigFinder* configs = ConfigFinder::Instance()) _playerConfig = configs->PlayerConfig();
}

// The subscribed callback holds a bare pointer to this vessel and must not outlive it.
void Vessel::OnDestroy() { _reset.Unsubscribe(); }

// On the clock's exact time: a float reading loses bits as the game runs on, so that a contact as old as a
// window would count or not depending on how long was played before the level.
float Vessel::TimeSinceGroundCollision() const { return static_cast<float>(vb::Time::exactTime() - _timeOfGroundCollision); }
float Vessel::TimeSinceWaterCollision() const { return static_cast<float>(vb::Time::exactTime() - _timeOfWaterCollision); }
float Vessel::TimeSinceSplineCollision() const { return static_cast<float>(vb::Time::exactTime() - _timeOfSplineCollision); }
float Vessel::TimeSinceJump() const { return static_cast<float>(vb::Time::exactTime() - _timeOfJump); }

vb::Vector3 Vessel::PelvisAttachmentPoint() const {
    return _pelvisAttachmentPoint ? _pelvisAttachmentPoint->position() : transform()->position();
}

vb::Quaternion Vessel::PelvisAttachmentRotation() const {
    return _pelvisAttachmentPoint ? _pelvisAttachmentPoint->rotation() : transform()->rotation();
}

// The offset is given in the seat's own frame, so it is turned by the seat's rotation before it is
// added and leans with the vessel.
vb::Vector3 Vessel::ClipPlayerAttachmentPoint() const {
    vb::Vector3 offset = _vesselConfig ? _vesselConfig->ClipPlayerPelvisOffset : vb::Vector3::zero();
    return PelvisAttachmentPoint() + PelvisAttachmentRotation() * offset;
}

// Also false until Start has fetched the controller, so the vessel does not drive itself before
// then.
bool Vessel::GameInProgress() const { return _gameController && _gameController->IsGameInProgress(); }

bool Vessel::HasLivingRider() const { return _character && _character->Alive(); }

// ---------------------------------------------------------------- contacts

void Vessel::OnCollisionStay(const vb::Collision&) {
    _timeOfGroundCollision = vb::Time::exactTime();
    // On a track, upright is measured against the track's own up, so a vessel hanging head down in
    // a loop still counts as upright there.
    const vb::Vector3 referenceUp = OnSpline() ? _splineUp : vb::Vector3::up();
    // The dot product turns negative past 90 degrees of tilt: at 80 degrees it is about 0.17 and
    // the rider stays on, at 100 it is about -0.17 and the rider is thrown. This is checked only
    // while something is touched, so flips in the air are free.
    if (vb::Vector3::Dot(referenceUp, transform()->up()) < 0 && _character && !_detached) Detach(nullptr);
}

void Vessel::OnTriggerEnter(vb::Collider* other) {
    if (!other || _detached) return;
    vb::GameObject* go = other->gameObject();
    // The layer is tested first, so colliders outside "Volume" cost no component lookup.
    if (go->layer() != vb::Layers::NameToLayer("Volume")) return;
    if (auto* volume = go->GetComponent<VesselDetachVolume>()) Detach(volume);
}

void Vessel::OnTriggerStay(vb::Collider* other) {
    if (!other) return;
    vb::GameObject* go = other->gameObject();
    if (go->CompareTag("LevelSpline")) {
        if (_detached) return;
        if (auto* trigger = go->GetComponent<WendleSplineTrigger>(); trigger && trigger->WendleSplineGenerator()) {
            // The stamp is renewed for as long as the overlap lasts. Once it grows older than the
            // track window, FixedUpdate clears _spline, while _lastSpline keeps the track.
            _timeOfSplineCollision = vb::Time::exactTime();
            _spline = _lastSpline = trigger->WendleSplineGenerator();
        }
    } else if (go->CompareTag("WaterVolume") && go->GetComponent<PhysicsVolume>()) {
        // The height is taken only when the previous water contact has lapsed, so it marks the
        // point of entry and not the current depth. The test must come before the stamp below,
        // which makes IsInWater true.
        if (!IsInWater()) _depthBeforeSubmerged = transform()->position().y;
        _timeOfWaterCollision = vb::Time::exactTime();
    }
}

// ---------------------------------------------------------------- physics step

void Vessel::FixedUpdate() {
    vb::Rigidbody* body = _rigidBody.get();
    if (!body || !_vesselConfig) return;
    const ::Pellow::VesselConfig& config = *_vesselConfig;
    // Cleared on each step and set again by Accelerate, so the water lift below sees whether the
    // vessel drove in this very step.
    _accelerating = false;
    if (TimeSinceSplineCollision() >= cTrackWindow) _spline = nullptr;

    // The drive and the flip need a running game and a living rider; lift, gravity and snapping
    // below go on without them.
    if (GameInProgress() && HasLivingRider()) {
        // Water counts like ground here, so a hold of the input flips the vessel only when it
        // touches neither.
        if (HasWheelsOnGround() || IsInWater()) {
            Accelerate();
            ApplyUprightForce(config.UprightTorque);
            body->SetAngularDrag(config.NormalAngularDrag);
            PlayWithChildren(_brakeVFX.get());
        } else {
            if (_hasMoveInput)
                Flip();
            else
                NoFlip();
            StopWithChildren(_accelerateVFX.get());
            StopWithChildren(_brakeVFX.get());
        }
    }

    const float g = std::fabs(vb::Physics::gravity().y);
    if (IsInWater()) {
        const float offset = _accelerating ? config.WaterLevelAccelerateOffset : config.WaterLevelOffset;
        // Lift is proportional to how far the vessel sits below its float height, which is the
        // entry height less the offset. With entry at 10, an offset of 1, a height of 8, an amount
        // of 2 and g of 9.81, it is (10 - 9) * 2 * 9.81 = 19.62 upwards. Above the float height
        // the sign turns and it pulls down.
        const float lift = (_depthBeforeSubmerged - (offset + transform()->position().y)) * config.DisplacementAmount * g;
        body->AddForce(vb::Vector3::up() * lift, vb::ForceMode::Acceleration);
        vb::Vector3 v = body->velocity();
        // Takes a share of the vertical speed on each step, which settles the bobbing that the
        // spring-like lift would otherwise keep up. Horizontal speed is left alone.
        body->SetVelocity({v.x, v.y * (1.0f - config.WaterYDamping), v.z});
        ApplyUprightForce(config.WaterUprightForce);
        // Written after the drive branch above, so the water's drag replaces the normal drag set
        // there.
        body->SetAngularDrag(config.WaterAngularDrag);
    } else if (_character || _detached) {
        // Extra gravity begins with the first rider and goes on after the throw; a vessel still
        // waiting to be boarded gets none.
        const float extra = HasWheelsOnGround() ? config.ExtraGravityOnGround : config.ExtraGravity;
        body->AddForce(vb::Vector3::down() * extra, vb::ForceMode::Acceleration);
    }

    // The track snap comes first because it writes _internalAxis, which SnapToAxis applies in the
    // same step.
    if (OnSpline()) SnapToSpline();
    SnapToAxis();
    TrampolineCheck();
}

void Vessel::Accelerate() {
    vb::Rigidbody* body = _rigidBody.get();
    if (!body || !_vesselConfig) return;
    const ::Pellow::VesselConfig& config = *_vesselConfig;
    const bool water = IsInWater();
    const float limit = water ? config.WaterMaxSpeed : config.MaxSpeed;
    // Compares horizontal speed only and never slows the vessel: above the limit it just stops
    // pushing, so speed gained downhill is kept.
    if (Flat(body->velocity()).magnitude() < limit) {
        vb::Vector3 push = transform()->forward() * (water ? config.WaterAccelerationSpeed : config.AccelerationSpeed);
        // The push stays level in water, so a nose pitched up or down does not drive the vessel
        // out of the water or under it.
        if (water) push.y = 0;
        body->AddForce(push);
        if (water) body->AddTorque(config.AddedWaterTorque);
    }
    // Set even at the speed limit, so the float offset for driving does not flicker as the speed
    // crosses the limit.
    _accelerating = true;
}

void Vessel::Brake() {
    vb::Rigidbody* body = _rigidBody.get();
    if (!body || !_vesselConfig) return;
    // The configured value is a percentage taken off per call: at 5, a horizontal speed of 20
    // becomes 19. Vertical speed is kept, so braking does not slow a fall.
    const float d = (IsInWater() ? _vesselConfig->WaterBrakeSpeed : _vesselConfig->BrakeSpeed) * 0.01f;
    vb::Vector3 v = body->velocity();
    body->SetVelocity({v.x * (1.0f - d), v.y, v.z * (1.0f - d)});
}

void Vessel::ApplyUprightForce(float force) {
    vb::Rigidbody* body = _rigidBody.get();
    if (!body) return;
    // The rotation's vector part, not an angle-axis vector: gentle near upright, strongest upside down.
    const vb::Quaternion q = vb::Quaternion::FromToRotation(transform()->up(), vb::Vector3::up());
    // The vector's length is the sine of half the tilt, so the torque is about 0.09 of the force
    // at 10 degrees, 0.71 at 90 and 1 at 180.
    body->AddTorque(vb::Vector3(q.x, q.y, q.z) * force);
}

void Vessel::Flip() {
    vb::Rigidbody* body = _rigidBody.get();
    if (!body || !_vesselConfig) return;
    // The torque stops once the spin exceeds the cap, but the flipping drag below is still set.
    if (body->angularVelocity().magnitude() <= _vesselConfig->FlipSpeedMax) {
        const float sense = _flipDirection == ::Pellow::FlipDirection::Forwards ? 1.0f : -1.0f;
        // The absolute value leaves the direction to _flipDirection alone, whatever sign the
        // config's speed has.
        body->AddTorque(transform()->right() * std::fabs(_vesselConfig->FlipSpeed) * sense);
    }
    body->SetAngularDrag(_vesselConfig->FlippingAngularDrag);
}

void Vessel::NoFlip() {
    if (_rigidBody && _vesselConfig) _rigidBody->SetAngularDrag(_vesselConfig->NoFlipAngularDrag);
}

void Vessel::SnapToSpline() {
    WendleSplineGenerator* generator = _spline.get();
    vb::Rigidbody* body = _rigidBody.get();
    if (!generator || !body) return;
    const ::Pellow::Spline& path = generator->TrackPathSpline();
    const vb::Vector3 position = transform()->position();
    const float t = path.Project(position);
    // Written as a negated range so that a NaN from the projection is turned away as well. Near
    // the ends the axis and track up from the last snap stay in force.
    if (!(t > cSnapFrom && t < cSnapTo)) return;
    const vb::Quaternion r = path.Orientation(t);
    // The rider's axis is eased over while the vessel takes the new one at once on the next line.
    if (::Pellow::Character* rider = _character.get()) rider->ChangeAxis(r, nullptr, cAxisEase, cAxisEase);
    _internalAxis = r;
    const vb::Vector3 p = path.Evaluate(t);
    _splineUp = r * vb::Vector3::up();
    const vb::Vector3 right = r * vb::Vector3::right();
    // Only the sideways offset is corrected; height and progress along the track are left to the
    // physics. A vessel 2 units right of the path gets a target of 2 units left.
    _projectedTarget = -(right * vb::Vector3::Dot(position - p, right));
    // Moves half the way to the target per step and carries over between steps: from zero, a
    // target of 2 units gives a first shift of 1.
    _projectedEased += (_projectedTarget - _projectedEased) * 0.5f;
    body->SetPosition(position + _projectedEased);
}

void Vessel::SnapToAxis() {
    CharacterUtils::LockTransformForwardToAxis(transform(), _internalAxis);
    vb::Rigidbody* body = _rigidBody.get();
    // The heading above is locked even without a rider, but velocity is redirected only on a
    // ridden body that physics moves.
    if (!_character || !body || body->isKinematic()) return;
    const vb::Vector3 v = body->velocity();
    const float a = RedirectRule::SignedAngle(Flat(v).normalized(), Flat(_internalAxis * vb::Vector3::forward()).normalized(),
                                              vb::Vector3::up());
    // Turns the velocity about the vertical until its horizontal part points along the axis,
    // keeping speed and climb: (3, 2, 4) on an axis along z becomes (0, 2, 5).
    body->SetVelocity(vb::Quaternion::AngleAxis(a, vb::Vector3::up()) * v);
}

void Vessel::TrampolineCheck() {
    // Trampolines are looked for only shortly after a jump. Each bounce goes through Jump and so
    // opens the window again, which lets bounces chain.
    if (TimeSinceJump() > cTrampolineWindow) return;
    for (vb::Collider* c : vb::Physics::OverlapSphere(transform()->position(), cTrampolineReach)) {
        if (!c->gameObject()->CompareTag("Trampoline")) continue;
        auto* trampoline = c->GetComponentInParent<Trampoline>(true);
        if (!trampoline) continue;
        Jump(trampoline->GetBounceDirection(std::nullopt, false) * trampoline->BounceForce());
    }
}

void Vessel::Jump(const vb::Vector3& velocity) {
    // Replaces the velocity instead of adding to it, so the launch does not depend on how fast the
    // vessel was falling.
    if (_rigidBody) _rigidBody->SetVelocity(velocity);
    _timeOfJump = vb::Time::exactTime();
}

void Vessel::Update() {
    // Design aid: the travel frame the vessel holds its heading in.
    vb::Draw::Ray(transform()->position(), _internalAxis * vb::Vector3::forward() * 3.0f, vb::Color::green());
}

// ---------------------------------------------------------------- rider

void Vessel::Attach(HumanoidOutfit* outfit) {
    // A null outfit changes nothing. Attaching does not clear _detached; only OnReset does.
    if (!outfit) return;
    _rig = outfit;
    _character = outfit->character();
    vb::Rigidbody* body = _rigidBody.get();
    if (!body) return;
    body->SetIsKinematic(false);
    body->SetConstraints(vb::RigidbodyConstraints::None);
    // The vessel takes over the figure's speed, so the fall onto it carries on into the ride.
    if (vb::Rigidbody* pelvis = outfit->RagdollPelvis()) body->SetVelocity(pelvis->velocity());
}

void Vessel::Detach(VesselDetachVolume* detachVolume) {
    if (_detached) return;
    // Set before anything else, so a contact or volume arriving during the throw cannot start a
    // second one.
    _detached = true;
    _hasMoveInput = false;
    _accelerating = false;
    HumanoidOutfit* rig = _rig.get();
    if (rig) rig->DetachFromVessel();
    vb::Rigidbody* body = _rigidBody.get();
    const vb::Vector3 velocity = body ? body->velocity() : vb::Vector3::zero();
    const vb::Vector3 spin = body ? body->angularVelocity() : vb::Vector3::zero();
    if (vb::IsRunning(_detachRoutine)) vb::StopRoutine(_detachRoutine);
    // The rig is handed over here because the member is cleared below, before the routine resumes.
    // Speed and spin are the values at the moment of release.
    _detachRoutine = vb::StartRoutine(this, DetachRoutine(_rig, detachVolume, velocity.magnitude(), spin));
    if (rig) {
        rig->ShootRagdoll(velocity, false);
        if (vb::Rigidbody* pelvis = rig->RagdollPelvis()) pelvis->SetAngularVelocity(spin);
    }
    _character = nullptr;
    _rig = nullptr;
}

vb::Routine Vessel::DetachRoutine(vb::Ref<HumanoidOutfit> rig, vb::Ref<VesselDetachVolume> detachVolume, float exitSpeed,
                                  vb::Vector3 angularVelocity) {
    // The first throw already happened in Detach; this one follows a frame later and can aim at a
    // target.
    co_await vb::WaitForNextFrame();
    _detachRoutine = {};
    vb::Rigidbody* body = _rigidBody.get();
    HumanoidOutfit* outfit = rig.get();
    // The figure may have gone during the wait, in which case there is nothing to throw.
    if (!outfit) co_return;
    vb::Rigidbody* pelvis = outfit->RagdollPelvis();
    // Without a target the figure follows the vessel's present direction at the speed it had on
    // release: heading (0, 0, 1) with an exit speed of 12 gives (0, 0, 12).
    vb::Vector3 direction = body ? body->velocity().normalized() : vb::Vector3::zero();
    if (VesselDetachVolume* volume = detachVolume.get(); volume && pelvis)
        if (LevelTarget* target = volume->NextLevelTarget(); target && target->TargetTransform()) {
            const BasketballHoop* hoop = target->gameObject()->GetComponent<BasketballHoop>();
            direction = TrajectoryPredictor::CalculateAngleForTarget(pelvis->position(), exitSpeed,
                                                                     target->TargetTransform()->position(), true, true,
                                                                     hoop);
        }
    outfit->ShootRagdoll(direction * exitSpeed, false);
    if (pelvis) pelvis->SetAngularVelocity(angularVelocity);
}

void Vessel::OnReset() {
    // A throw still waiting for its frame would hit the figure just put back at its start.
    if (vb::IsRunning(_detachRoutine)) vb::StopRoutine(_detachRoutine);
    _detachRoutine = {};
    transform()->SetLocalPositionAndRotation(_initialLocalPosition, _initialLocalRotation);
    _internalAxis = transform()->rotation();
    // Everything the last ride left: an attempt on this vessel starts as its first did.
    _spline = _lastSpline = nullptr;
    _detached = false;
    _character = nullptr;
    _rig = nullptr;
    _hasMoveInput = _accelerating = false;
    // Far in the past, so that each window reads as expired. A zero would count as a fresh contact
    // whenever the clock itself stands near zero.
    _timeOfGroundCollision = _timeOfWaterCollision = _timeOfSplineCollision = _timeOfJump = -1e9;
    _projectedTarget = _projectedEased = vb::Vector3::zero();
    _splineUp = vb::Vector3::up();
    _depthBeforeSubmerged = 0;
    StopWithChildren(_accelerateVFX.get());
    StopWithChildren(_brakeVFX.get());
    if (vb::Rigidbody* body = _rigidBody.get()) {
        body->SetConstraints(_initialConstraints);
        // The body gets the pose just given to the transform, so the two agree before the next
        // physics step.
        body->SetPosition(transform()->position());
        body->SetRotation(transform()->rotation());
        body->SetVelocity(vb::Vector3::zero());
        body->SetAngularVelocity(vb::Vector3::zero());
        if (_vesselConfig) body->SetAngularDrag(_vesselConfig->NormalAngularDrag);
        // Held still until Attach makes the body dynamic again. The velocities are cleared before
        // this.
        if (_lockXZAtStart) body->SetIsKinematic(true);
    }
}

}  // namespace Pellow
