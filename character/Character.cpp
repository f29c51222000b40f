/*
 * Keeps one figure's state through an attempt and passes the work on to the parts around it, such
 * as the outfit's rig, the props, the flip counter and the collider sphere. Awake connects those
 * parts, Init sets the name and whether this is the player, and Reset brings everything back to
 * the level's start. Heading and facing are separate: ChangeAxis turns helper transforms, while
 * SetFacingDirection turns the figure itself and sets the sign of its lean. Parts can be missing
 * or not ready, so lookups are tested for null and the camera queries fall back to a neutral
 * answer.
 */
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

VB_COMPONENT(Character);

namespace character_internals {
GameController* Game() { return ServiceLocator::Service<GameController>::Get(); }
SoundController* Sound() { return ServiceLocator::Service<SoundController>::Get(); }
VibrationController* Vibration() { return ServiceLocator::Service<VibrationController>::Get(); }
// Null without a UI service, so the result needs a test before use.
IncentiveTextManager* Incentives() {
    UIService* ui = ServiceLocator::Service<UIService>::Get();
    return ui ? ui->IncentiveTextManager() : nullptr;
}
}  // namespace character_internals

using namespace character_internals;

// Looked up on each call: the figure's parts may be added in any order.
CharacterOutfit* Character::Outfit() const { return GetComponent<CharacterOutfit>(); }
CharacterProps* Character::Props() const { return _props.Get(gameObject(), true); }
CharacterFlipCounter* Character::FlipCounter() const { return GetComponent<CharacterFlipCounter>(); }

// Null while the outfit is missing or not ready. The methods that go through the rig test for
// this, since a figure exists before it is dressed.
HumanoidOutfit* Character::Rig() const {
    CharacterOutfit* outfit = Outfit();
    return outfit && outfit->Ready() ? outfit->Outfit() : nullptr;
}

// The quoted names are the keys the fields are stored under, so changing one parts it from data
// written with the old key. The particle effects are not stored here; they arrive through
// SetEffects.
void Character::Serialize(vb::FieldIO& io) {
    io("rotator", _rotator);
    io("axisHelperY", _axisHelperY);
    io("axisHelperYFuture", _axisHelperYFuture);
    io("axisHelperXYZ", _axisHelperXYZ);
    io("axisHelperYEased", _axisHelperYEased);
    io("axisHelperXYZEased", _axisHelperXYZEased);
    io("leftHandJoint", _leftHandJoint);
    io("rightHandJoint", _rightHandJoint);
    io("name", _name);
}

void Character::Awake() {
    // Noted before any grab can move the joints, so that what is remembered is their original
    // pose.
    NoteHandJointHomes();
    CharacterFlipCounter* counter = FlipCounter();
    if (!counter) counter = gameObject()->AddComponent<CharacterFlipCounter>();
    counter->Init(this);
    // Subscribed once here, whereas the counter's Init runs again on each Reset. Subscribing there
    // instead would report one flip several times.
    counter->OnFlip.Subscribe(this, [this](const FlipFeedback& flip) { FeedbackFlip(flip); });
    if (CharacterProps* props = Props()) props->Init(this);
    CharacterCollider* collider = Collider();
    if (!collider) {
        // A figure built without its sphere still meets trampolines, cannons and fail volumes.
        vb::GameObject* sphere = vb::GameObject::Create("CharacterCollider", gameObject()->scene());
        sphere->transform()->SetParent(transform(), false);
        sphere->SetLayer(vb::Layers::NameToLayer("Character"));
        // Kinematic, so forces do not move the sphere away from the figure, and a trigger, so it
        // reports what it overlaps without pushing it.
        sphere->AddComponent<vb::Rigidbody>()->SetIsKinematic(true);
        sphere->AddComponent<vb::SphereCollider>()->SetIsTrigger(true);
        collider = sphere->AddComponent<CharacterCollider>();
    }
    collider->Init(this);
    // Applied to a sphere that was already there as well as to one made above, so the configured
    // radius wins over the one it was built with.
    collider->SetRadius(Config().CharacterColliderRadius);
}

// Init does the same for the player. Whichever of the two runs last, the camera ends up with this
// figure, so Init may come before or after Start.
void Character::Start() {
    if (_isPlayer) BecomeCameraSubject();
}

// The game camera follows the player's figure (nothing once it is destroyed).
void Character::BecomeCameraSubject() {
    ICameraSubject::SetProvider([self = vb::Ref<Character>(this)]() -> ICameraSubject* { return self.get(); });
}

void Character::Init(bool isPlayer, const std::string& name) {
    _isPlayer = isPlayer;
    _name = name;
    if (CharacterDetails* details = Details()) details->Init(this, name);
    if (isPlayer) BecomeCameraSubject();
}

CharacterCollider* Character::Collider() const { return _collider.Get(gameObject(), true); }
CharacterLeanHelper* Character::LeanHelper() const { return _leanHelper.Get(gameObject(), true); }
CharacterDetails* Character::Details() const { return _details.Get(gameObject(), true); }

void Character::SetEffects(vb::ParticleSystem* landing, vb::ParticleSystem* headInjury,
                           vb::ParticleSystem* injuryImpact) {
    _landingVFX = landing;
    _headInjuryVFX = headInjury;
    _injuryImpactVFX = injuryImpact;
}

// The game controller decides whenever there is one. The figure's own flag counts only without it,
// as for a figure used outside the full game.
bool Character::IsGameInProgress() const {
    GameController* game = Game();
    return game ? game->IsGameInProgress() : _gameInProgress;
}

bool Character::IsLevelComplete() const {
    GameController* game = Game();
    return game ? game->IsLevelWon() : _gameLevelComplete;
}

vb::Transform* Character::Rotator() const { return _rotator ? _rotator.get() : transform(); }
vb::Transform* Character::AxisHelperY() const { return _axisHelperY ? _axisHelperY.get() : transform(); }
// Falls back in two steps: to the present axis helper, and through that to the figure's own
// transform, so the result is never null.
vb::Transform* Character::AxisHelperYFuture() const {
    return _axisHelperYFuture ? _axisHelperYFuture.get() : AxisHelperY();
}

void Character::SetAxisHelpers(vb::Transform* xyz, vb::Transform* yEased, vb::Transform* xyzEased) {
    _axisHelperXYZ = xyz;
    _axisHelperYEased = yEased;
    _axisHelperXYZEased = xyzEased;
}

void Character::SetHandJoints(vb::ConfigurableJoint* left, vb::ConfigurableJoint* right) {
    _leftHandJoint = left;
    _rightHandJoint = right;
    NoteHandJointHomes();
}

// Remembers each hand joint's local pose and angular motions the first time that joint is seen. A
// joint already noted is skipped, so calling this after a grab does not replace the home with the
// grabbed pose; a different joint in the same hand gets a new home.
void Character::NoteHandJointHomes() {
    vb::ConfigurableJoint* joints[2] = {_leftHandJoint.get(), _rightHandJoint.get()};
    for (int i = 0; i < 2; ++i) {
        HandJointHome& home = _handJointHomes[i];
        if (!joints[i] || home.joint == joints[i]) continue;
        vb::Transform* t = joints[i]->transform();
        home = {joints[i], t->localPosition(), t->localRotation(), joints[i]->angularYMotion, joints[i]->angularZMotion};
    }
}

// A grab moves its joint onto the rim and locks its turn; a level's first attempt finds both as they first were,
// so the joint (and its anchor, read again when it is rebuilt) owes nothing to the last grab.
void Character::PutHandJointsHome() {
    // Picks up a joint assigned since the last note. Its home is then its present pose, so putting
    // it back leaves it where it is.
    NoteHandJointHomes();
    vb::ConfigurableJoint* joints[2] = {_leftHandJoint.get(), _rightHandJoint.get()};
    for (int i = 0; i < 2; ++i) {
        vb::ConfigurableJoint* j = joints[i];
        if (!j) continue;
        if (const HandJointHome& home = _handJointHomes[i]; home.joint == j) {
            j->transform()->SetLocalPositionAndRotation(home.localPosition, home.localRotation);
            j->angularYMotion = home.angularYMotion;
            j->angularZMotion = home.angularZMotion;
            // Comes after both motions are assigned, so that the limits are applied with the
            // restored values and not those of the grab.
            j->ApplyLimits();
        }
    }
}

// The largest float stands for "no jump yet", so a test for a recent jump fails without a separate
// check. The subtraction comes before the narrowing to float, which keeps a short interval precise
// even late in a long session.
float Character::TimeSinceJump() const {
    if (!_jumped) return std::numeric_limits<float>::max();
    return static_cast<float>(vb::Time::exactTime() - _jumpTime);
}

// The time is stamped when the flag is cleared too, which does no harm: TimeSinceJump ignores it
// until the next jump.
void Character::SetJumped(bool jumped) {
    _jumped = jumped;
    _jumpTime = vb::Time::exactTime();
}


// ---- Lifecycle ----

void Character::Reset(vb::Transform* playerStart, bool afresh) {
    for (vb::ParticleSystem* vfx : {_headInjuryVFX.get(), _injuryImpactVFX.get()})
        if (vfx) vfx->Stop(true);
    // The effect goes back under the figure, whatever parent it had during the last attempt.
    if (_headInjuryVFX) _headInjuryVFX->transform()->SetParent(transform(), true);
    HumanoidOutfit* rig = Rig();
    // The rig is put back under the rotator before the outfit is reset further down, so that it
    // follows the figure's turns again.
    if (rig && rig->transform()->parent() != Rotator()) rig->transform()->SetParent(Rotator(), true);
    // The rig travels through portals.
    if (rig && !rig->GetComponent<PortalCharacterTraveller>()) rig->gameObject()->AddComponent<PortalCharacterTraveller>();

    _playerStart = playerStart;
    if (playerStart) {
        // The figure is moved first because later steps build on it: the axis and facing use the
        // start rotation, and the outfit is reset at the figure's new position.
        transform()->SetPositionAndRotation(playerStart->position(), playerStart->rotation());
        _startRotation = playerStart->rotation();
    } else {
        // A level with a bad start still gets a whole reset, from where the figure stands.
        vb::Log::Error("PlayerStart is null");
        _startRotation = transform()->rotation();
    }

    _leaning = _jumped = _tucked = _isInWormhole = _hasDunked = _isFeverMode = false;
    _isApproachingPortal = _isExitingPortal = false;
    _alive = true;
    _levelComplete = false;
    _nearSlice = _angleOveride = _landed = false;
    _distanceToLandingSpot = _distanceToLandingSpotFlat = 0;
    _currentCannonMode = CannonMode::None;
    _entryPortal = HandoffRef<IPortalPassage>();
    _cannonBeingFiredFrom = HandoffRef<ICannonHandoff>();
    // A vessel seen in the last attempt must not catch the figure standing at the start.
    _isApproachingVessel = false;
    _vessel = HandoffRef<IVesselApproach>();
    // Clearing the flag and the reference does not end a routine already running, so it is stopped
    // as well. The emptied handle keeps the next Reset from stopping it twice.
    if (_vesselApproachRoutine) vb::StopRoutine(_vesselApproachRoutine);
    _vesselApproachRoutine = {};

    // A tween left running would go on turning its target after the start pose has been set below.
    vb::Tween::Kill(kLeanTweenId);
    if (_axisHelperXYZEased) vb::Tween::Kill(TweenKey(_axisHelperXYZEased.get()));
    if (_axisHelperYEased) vb::Tween::Kill(TweenKey(_axisHelperYEased.get()));
    // A shot still pending from the last attempt must not hit the standing figure.
    if (_jumpRoutine) vb::StopRoutine(_jumpRoutine);
    _jumpRoutine = {};
    if (_releaseHoopRoutine) vb::StopRoutine(_releaseHoopRoutine);
    _releaseHoopRoutine = {};

    // With no future rotation and zero seconds, the future helper takes the present heading and
    // the eased helpers jump to the start without a turn.
    ChangeAxis(_startRotation, nullptr, 0, 0);
    _rotateDirection = _level.flipDirection == FlipDirection::Backwards ? 1.0f : -1.0f;
    // Replaces the rotation set above, adding a half turn when the level faces backwards. It reads
    // the start marker or the saved rotation, so both must be up to date by now.
    SetFacingDirection(_level.facingDirection);

    if (CharacterOutfit* outfit = Outfit(); outfit && outfit->Ready()) {
        if (afresh) outfit->ForgetLastAttempt();
        // The rig's bodies are placed at the figure's position, so this has to follow the move to
        // the start. On a fresh attempt the outfit forgets the last one before it is reset.
        outfit->Reset(transform()->position());
    }
    if (CharacterProps* props = Props()) props->Reset();
    if (CharacterFlipCounter* counter = FlipCounter()) counter->Init(this);

    if (afresh) PutHandJointsHome();
    // Done on a plain retry too, while the joints' homes are restored only for a fresh attempt: no
    // hand may start still joined to a body it held before.
    for (vb::ConfigurableJoint* j : {_leftHandJoint.get(), _rightHandJoint.get()})
        if (j) j->SetConnectedBody(nullptr);
    _basketballHoopDunked = HandoffRef<IDunkHoop>();
    _currentLevelTarget = nullptr;
    _collected = 0;
    _currentLevelTargetNumber = 0;
    // Undoes a pass through a hole in the last attempt, which would otherwise leave the ragdoll on
    // the through-hole layer.
    SetCharacterCollision(true);
}

// ---- Axis and facing ----

void Character::ChangeAxis(const vb::Quaternion& rotation, const vb::Quaternion* future, float easeSpeed,
                           float futureEaseSpeed) {
    // Only the level part of the direction makes the heading. A forward of (0, 0.6, 0.8) on a
    // rising road flattens to (0, 0, 0.8) and is normalised to (0, 0, 1).
    vb::Vector3 d = rotation * vb::Vector3::forward();
    d.y = 0;
    // Straight up or down has no heading: the axis keeps the one it has.
    if (d.magnitude() > 0.00001f) AxisHelperY()->SetForward(d.normalized());
    // Uses the field and not AxisHelperYFuture(), whose fallback would turn the present axis or
    // the figure itself. Without a given future the helper copies the heading set just above, so
    // the order matters.
    if (_axisHelperYFuture) _axisHelperYFuture->SetRotation(future ? *future : AxisHelperY()->rotation());
    // This helper takes the whole rotation, slope included, unlike the level heading above.
    if (_axisHelperXYZ) _axisHelperXYZ->SetRotation(rotation);

    auto follow = [](vb::Transform* eased, vb::Transform* source, float seconds) {
        if (!eased || !source) return;
        // An earlier turn is ended first, or two tweens would write the same rotation.
        vb::Tween::Kill(TweenKey(eased));
        if (seconds > 0) {
            // The target is the source's rotation at this moment. If the source turns later, the
            // eased helper does not follow until the axis is changed again.
            vb::DORotateQuaternion(eased, source->rotation(), seconds)->SetEase(vb::Ease::OutQuad);
        } else {
            eased->SetRotation(source->rotation());
        }
    };
    // Both values are durations in seconds despite their names, so a larger one turns more slowly.
    // The sources have already been turned by now, which the eased copies rely on.
    follow(_axisHelperYEased.get(), AxisHelperY(), easeSpeed);
    follow(_axisHelperXYZEased.get(), _axisHelperXYZ.get(), futureEaseSpeed);
}

vb::Vector3 Character::Axis() const { return AxisHelperY()->forward(); }

// Builds the rotation from the start each time and not from the present one, so asking twice for
// the same direction does not turn the figure twice.
void Character::SetFacingDirection(FacingDirection facing) {
    vb::Quaternion start = _playerStart ? _playerStart->rotation() : _startRotation;
    if (facing == FacingDirection::Backwards) {
        // The half turn is multiplied on the left and so goes about the world's up axis: a start
        // at 90 degrees of yaw ends at 270, and a tilted start is swung round with its tilt.
        transform()->SetRotation(vb::Quaternion::Euler(0, 180, 0) * start);
        _leanDirection = 1;
    } else {
        transform()->SetRotation(start);
        _leanDirection = -1;
    }
    _facingDirection = facing;
}

// Allowed only before the jump; afterwards it logs an error and changes nothing. The lean sign
// turns along with the facing.
void Character::TurnAround() {
    if (_jumped) {
        vb::Log::Error("Cant turn around after the character has jumped.");
        return;
    }
    SetFacingDirection(_facingDirection == FacingDirection::Forwards ? FacingDirection::Backwards
                                                                     : FacingDirection::Forwards);
}

// The spin sign follows the direction held before the toggle, as the in-level button has always done.
void Character::SwapFlipDirection() {
    // Read before the direction changes on the next line. From Forwards, the first press gives
    // sign -1 and Backwards, the second gives 1 and Forwards.
    _rotateDirection = _flipDirection == FlipDirection::Backwards ? 1.0f : -1.0f;
    _flipDirection = _flipDirection == FlipDirection::Forwards ? FlipDirection::Backwards : FlipDirection::Forwards;
}

void Character::SetFlipDirection(FlipDirection direction) {
    _rotateDirection = _flipDirection == FlipDirection::Backwards ? 1.0f : -1.0f;
    _flipDirection = direction;
}

// Switches by layer and leaves the colliders enabled, so false changes what the ragdoll can meet
// according to the layer's settings. Without a ready rig nothing happens, and the call is not
// remembered for a rig that comes later.
void Character::SetCharacterCollision(bool shouldCollide) {
    HumanoidOutfit* rig = Rig();
    if (!rig) return;
    if (shouldCollide) {
        rig->PutRagdollOnDefaultLayers();
        return;
    }
    const int throughHole = vb::Layers::NameToLayer("CharacterThroughHole");
    for (vb::Collider* c : rig->RagdollColliders())
        if (c) c->gameObject()->SetLayer(throughHole);
}

// ---- Equipment, celebration and ground queries ----

vb::Routine Character::EquipItem(CatalogBaseConfig* item) {
    // Anything but a character item ends the routine at once. The cast is tested as well, since
    // the item type alone does not prove the class.
    if (!item || item->ItemType != CatalogItemType::Character) co_return;
    auto* entry = dynamic_cast<CatalogCharacterConfig*>(item);
    CharacterOutfit* outfit = Outfit();
    if (!entry || !outfit) co_return;
    // The routine finishes only after the outfit's own, so a caller that awaits it continues once
    // the change has run.
    co_await outfit->SetOutfit(entry);
}

void Character::Celebrate() {
    CharacterOutfit* outfit = Outfit();
    if (outfit && outfit->Ready())
        if (HumanoidOutfit* rig = outfit->Outfit()) rig->Celebrate();
}

bool Character::OnGroundCheck() const {
    // A short ray from the figure's own transform, with no layer given, so it does not tell
    // landable ground from other things. FindGroundPoint is the stricter query.
    return vb::Physics::Raycast(transform()->position(), vb::Vector3::down(), nullptr, 1.5f);
}

// Looks straight down from the rig's centre of mass, counting only landable layers and passing
// through triggers. Flat ground 8 units below is found, ground 12 units below is not. An empty
// result can also mean that there is no ready rig or no centre of mass.
std::optional<vb::RaycastHit> Character::FindGroundPoint() const {
    HumanoidOutfit* rig = Rig();
    vb::Transform* com = rig ? rig->CenterOfMassTransform() : nullptr;
    if (!com) return std::nullopt;
    vb::RaycastHit hit;
    if (!vb::Physics::Raycast(com->position(), vb::Vector3::down(), &hit, 10.0f, Config().LandableLayers,
                              vb::QueryTriggerInteraction::Ignore))
        return std::nullopt;
    return hit;
}

// ---- What the cameras read ----

const CameraConfig* Character::VesselCameraConfig() const {
    // Null unless the rig is attached to a vessel and that vessel can still be reached, so the
    // caller needs a camera setup of its own.
    HumanoidOutfit* rig = Rig();
    if (!rig || !rig->IsAttachedToVessel() || !rig->ActiveVessel()) return nullptr;
    return rig->ActiveVessel()->RideCameraConfig();
}

bool Character::HasOutfit() const { return Rig() != nullptr; }

// The ragdoll's pelvis is a physics body and can be away from the figure's transform, which serves
// only until there is a pelvis to read.
vb::Vector3 Character::PelvisPosition() const {
    HumanoidOutfit* rig = Rig();
    return rig && rig->RagdollPelvis() ? rig->RagdollPelvis()->transform()->position() : transform()->position();
}

// Zero before the figure is dressed, which a caller cannot tell from a figure at rest; HasOutfit
// tells the two apart.
vb::Vector3 Character::PelvisVelocity() const {
    HumanoidOutfit* rig = Rig();
    return rig && rig->RagdollPelvis() ? rig->RagdollPelvis()->velocity() : vb::Vector3::zero();
}

vb::Vector3 Character::Position() const { return transform()->position(); }

// Gives the present heading when there is no helper for the future one.
vb::Quaternion Character::AxisFuture() const { return AxisHelperYFuture()->rotation(); }

vb::Vector3 Character::CannonBarrelForward() const {
    // The cannon or its pivot may be gone by the time the camera asks, so both are tested and the
    // figure's heading takes their place.
    ICannonHandoff* cannon = _cannonBeingFiredFrom.get();
    return cannon && cannon->BarrelPivot() ? cannon->BarrelPivot()->forward() : Axis();
}

bool Character::IsInPipe() const {
    HumanoidOutfit* rig = Rig();
    return rig && rig->IsInPipe();
}

// Null without a props part and also when that part has no last prop to give.
vb::Transform* Character::LastHeldProp() const {
    CharacterProps* props = Props();
    HeldProp* prop = props ? props->LastHeldProp() : nullptr;
    return prop ? prop->transform() : nullptr;
}

}  // namespace Pellow
