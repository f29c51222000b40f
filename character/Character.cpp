#include "character/Character.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "character/CharacterFlipCounter.h"
#include "character/CharacterOutfit.h"
#include "character/CharacterProps.h"
#include "character/HeldProp.h"
#include "character/HumanoidOutfit.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/Puppet.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/PlayerConfig.h"

namespace Pellow {

VB_COMPONENT(Character);

namespace {
constexpr const char* kLeanTweenId = "LeanTween";
constexpr float kTapToJumpDuration = 0.5f;
constexpr float kShotDelay = 0.1f;
constexpr float kTuckGate = 0.1f;
constexpr float kReleasePoseGate = 0.5f;

// The asset class defaults stand in when no configuration is loaded (tools, bare tests).
const PlayerConfig& Config() {
    static const PlayerConfig defaults;
    PlayerConfig* config = ConfigFinder::Instance()->PlayerConfig();
    return config ? *config : defaults;
}

const void* TweenKey(vb::Transform* t) { return static_cast<const void*>(static_cast<vb::Object*>(t)); }
}  // namespace

// Looked up on each call: the figure's parts may be added in any order.
CharacterOutfit* Character::Outfit() const { return GetComponent<CharacterOutfit>(); }
CharacterProps* Character::Props() const { return GetComponentInChildren<CharacterProps>(true); }
CharacterFlipCounter* Character::FlipCounter() const { return GetComponent<CharacterFlipCounter>(); }

HumanoidOutfit* Character::Rig() const {
    CharacterOutfit* outfit = Outfit();
    return outfit && outfit->Ready() ? outfit->Outfit() : nullptr;
}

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
    CharacterFlipCounter* counter = FlipCounter();
    if (!counter) counter = gameObject()->AddComponent<CharacterFlipCounter>();
    counter->Init(this);
}

void Character::Init(bool isPlayer, const std::string& name) {
    _isPlayer = isPlayer;
    _name = name;
}

vb::Transform* Character::Rotator() const { return _rotator ? _rotator.get() : transform(); }
vb::Transform* Character::AxisHelperY() const { return _axisHelperY ? _axisHelperY.get() : transform(); }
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
}

float Character::TimeSinceJump() const {
    if (!_jumped) return std::numeric_limits<float>::max();
    return vb::Time::time() - _jumpTime;
}

void Character::SetJumped(bool jumped) {
    _jumped = jumped;
    _jumpTime = vb::Time::time();
}

void Character::Kill(InjuryType type, float /*delay*/) {
    _alive = false;
    _tucked = false;
    _lastInjury = type;
}

// ---- Lifecycle ----

void Character::Reset(vb::Transform* playerStart) {
    HumanoidOutfit* rig = Rig();
    if (rig && rig->transform()->parent() != Rotator()) rig->transform()->SetParent(Rotator(), true);

    _playerStart = playerStart;
    if (playerStart) {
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

    vb::Tween::Kill(kLeanTweenId);
    if (_axisHelperXYZEased) vb::Tween::Kill(TweenKey(_axisHelperXYZEased.get()));
    if (_axisHelperYEased) vb::Tween::Kill(TweenKey(_axisHelperYEased.get()));
    // A shot still pending from the last attempt must not hit the standing figure.
    if (_jumpRoutine) vb::StopRoutine(_jumpRoutine);
    _jumpRoutine = {};

    ChangeAxis(_startRotation, nullptr, 0, 0);
    _rotateDirection = _level.flipDirection == FlipDirection::Backwards ? 1.0f : -1.0f;
    SetFacingDirection(_level.facingDirection);

    if (CharacterOutfit* outfit = Outfit(); outfit && outfit->Ready()) outfit->Reset(transform()->position());
    if (CharacterProps* props = Props()) props->Reset();
    if (CharacterFlipCounter* counter = FlipCounter()) counter->Init(this);

    for (vb::ConfigurableJoint* j : {_leftHandJoint.get(), _rightHandJoint.get()})
        if (j) j->SetConnectedBody(nullptr);
    _collected = 0;
    _currentLevelTargetNumber = 0;
    SetCharacterCollision(true);
}

// ---- Axis and facing ----

void Character::ChangeAxis(const vb::Quaternion& rotation, const vb::Quaternion* future, float easeSpeed,
                           float futureEaseSpeed) {
    vb::Vector3 d = rotation * vb::Vector3::forward();
    d.y = 0;
    // Straight up or down has no heading: the axis keeps the one it has.
    if (d.magnitude() > 0.00001f) AxisHelperY()->SetForward(d.normalized());
    if (_axisHelperYFuture) _axisHelperYFuture->SetRotation(future ? *future : AxisHelperY()->rotation());
    if (_axisHelperXYZ) _axisHelperXYZ->SetRotation(rotation);

    auto follow = [](vb::Transform* eased, vb::Transform* source, float seconds) {
        if (!eased || !source) return;
        vb::Tween::Kill(TweenKey(eased));
        if (seconds > 0) {
            vb::DORotateQuaternion(eased, source->rotation(), seconds)->SetEase(vb::Ease::OutQuad);
        } else {
            eased->SetRotation(source->rotation());
        }
    };
    follow(_axisHelperYEased.get(), AxisHelperY(), easeSpeed);
    follow(_axisHelperXYZEased.get(), _axisHelperXYZ.get(), futureEaseSpeed);
}

vb::Vector3 Character::Axis() const { return AxisHelperY()->forward(); }

void Character::SetFacingDirection(FacingDirection facing) {
    vb::Quaternion start = _playerStart ? _playerStart->rotation() : _startRotation;
    if (facing == FacingDirection::Backwards) {
        transform()->SetRotation(vb::Quaternion::Euler(0, 180, 0) * start);
        _leanDirection = 1;
    } else {
        transform()->SetRotation(start);
        _leanDirection = -1;
    }
    _facingDirection = facing;
}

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
    _rotateDirection = _flipDirection == FlipDirection::Backwards ? 1.0f : -1.0f;
    _flipDirection = _flipDirection == FlipDirection::Forwards ? FlipDirection::Backwards : FlipDirection::Forwards;
}

void Character::SetFlipDirection(FlipDirection direction) {
    _rotateDirection = _flipDirection == FlipDirection::Backwards ? 1.0f : -1.0f;
    _flipDirection = direction;
}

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

// ---- Lean and jump ----

vb::Transform* Character::LeanPivotParent() const {
    HumanoidOutfit* rig = Rig();
    vb::Transform* pivot = rig ? rig->LeanPivot() : nullptr;
    return pivot ? pivot->parent() : transform();
}

vb::Quaternion Character::JumpRotationFromAngle(vb::Transform* leanPivotParent, float angle) const {
    if (!leanPivotParent) return vb::Quaternion::identity();
    return leanPivotParent->rotation() * vb::Quaternion::Euler(-_leanDirection * angle, 0, 0);
}

void Character::SetLeanFromAngle(float angle) {
    _launchAngle = angle;
    HumanoidOutfit* rig = Rig();
    vb::Transform* pivot = rig ? rig->LeanPivot() : nullptr;
    if (!pivot) return;
    // The pose leans a little further than the launch so that the figure reads as leaning into it.
    pivot->SetRotation(JumpRotationFromAngle(pivot->parent(), Config().AddedLeanAmount + angle));
}

void Character::StartLean() {
    _leaning = true;
    HumanoidOutfit* rig = Rig();
    if (!rig) return;
    rig->PlayLeaningAnimation();
    if (vb::Transform* pivot = rig->LeanPivot()) vb::Tween::Kill(TweenKey(pivot));
}

void Character::LeanTween(float to, float duration, bool inSine, float perfectAngle, float forceMultiplier,
                          bool endWithFinalAngle) {
    vb::Ref<Character> self(this);
    _leanValue = 0;
    auto tween = vb::Tween::To<float>([self] { return self ? self->_leanValue : 0.0f; },
                                      [self](const float& a) {
                                          if (self) self->_leanValue = a;
                                      },
                                      to, duration);
    tween->SetEase(inSine ? vb::Ease::InSine : vb::Ease::InQuad);
    tween->SetId(kLeanTweenId);
    tween->SetTarget(static_cast<vb::Object*>(this));
    tween->OnUpdate([self] {
        if (self) self->SetLeanFromAngle(self->_leanValue);
    });
    tween->OnComplete([self, to, perfectAngle, forceMultiplier, endWithFinalAngle] {
        if (self) self->Jump(endWithFinalAngle ? to : perfectAngle, forceMultiplier);
    });
}

void Character::StartLeaning(float perfectAngle) {
    StartLean();
    if (_angleOveride) return;
    const PlayerConfig& config = Config();
    // Held to the end of the lean: the figure tips over without launch speed.
    LeanTween(config.MaxLean, config.LeanDuration, true, perfectAngle, 0.0f, false);
}

void Character::TapToJump(float perfectAngle, float /*forceMultiplier*/) {
    StartLean();
    LeanTween(perfectAngle, kTapToJumpDuration, false, perfectAngle, 1.0f, true);
}

void Character::StartLeaningWithPreDefinedAngle(float targetAngle) {
    StartLean();
    LeanTween(targetAngle, Config().LeanDuration, true, targetAngle, 1.0f, true);
}

void Character::Jump(float perfectAngle, float forceMultiplier) {
    const PlayerConfig& config = Config();
    _leaning = false;
    _jumped = true;
    _jumpTime = vb::Time::time();

    vb::Transform* parent = LeanPivotParent();
    const bool perfect = config.PerfectRange > std::fabs(_launchAngle - perfectAngle);
    _launchDirection = JumpRotationFromAngle(parent, perfect ? perfectAngle : _launchAngle) * vb::Vector3::up();
    if (perfect) {
        GameConfig* game = ConfigFinder::Instance()->GameConfig();
        if (game && !game->UseTapToJump) OnPerfectJump.Invoke();
    }
    vb::Tween::Kill(kLeanTweenId);
    if (HumanoidOutfit* rig = Rig()) rig->PlayJumpAnimation();
    _jumpRoutine = vb::StartRoutine(this, JumpRoutine(_launchDirection, forceMultiplier));
}

vb::Routine Character::JumpRoutine(vb::Vector3 direction, float forceMultiplier) {
    if (HumanoidOutfit* rig = Rig()) rig->ActivateRagdoll();
    co_await vb::WaitForSeconds(kShotDelay);
    if (HumanoidOutfit* rig = Rig()) rig->ShootRagdoll(direction * (Config().JumpForce * forceMultiplier), true);
    OnLaunched.Invoke();
}

vb::Vector3 Character::OverideLeanAndReturnJumpVelocity(float angle) {
    _angleOveride = true;
    if (HumanoidOutfit* rig = Rig()) rig->PlayLeaningAnimation();
    SetLeanFromAngle(angle);
    // The same reference as the jump itself, so the preview is the arc the jump will fly.
    return JumpRotationFromAngle(LeanPivotParent(), angle) * vb::Vector3::up() * Config().JumpForce;
}

float Character::HoldTimeForAngle(float angle, const PlayerConfig& config) {
    if (config.MaxLean <= 0) return 0;
    // The lean runs with an in-sine ease, 1 - cos(t * pi / 2): invert it.
    float f = std::clamp(angle / config.MaxLean, 0.0f, 1.0f);
    return config.LeanDuration * (2.0f / std::numbers::pi_v<float>) * std::acos(1.0f - f);
}

// ---- Flight ----

void Character::Flip() {
    // Before the jump there is no flight to tuck in.
    if (!_jumped || !(TimeSinceJump() > kTuckGate) || _hasDunked || _isInWormhole) return;
    _tucked = true;
    HumanoidOutfit* rig = Rig();
    if (rig && !rig->IsAttachedToVessel()) rig->PlayTuckAnimation();
}

void Character::Release() {
    _tucked = false;
    HumanoidOutfit* rig = Rig();
    if (rig && TimeSinceJump() >= kReleasePoseGate && !_isInWormhole && !_isApproachingVessel &&
        !rig->IsAttachedToVessel())
        rig->PlayReleaseAnimation();
}

void Character::Update() {
    HumanoidOutfit* rig = Rig();
    if (rig && _isInWormhole) rig->PlayWormhole();
}

void Character::FixedUpdate() {
    HumanoidOutfit* rig = Rig();
    // The rig drives nothing until its set-up has built the pelvis joint and the body list.
    if (!rig || !rig->Initiated()) return;
    if (rig->IsGrabbing()) {
        if (vb::Puppet* puppet = rig->Puppet()) {
            puppet->SetMuscleSpring(300);
            puppet->SetMuscleDamper(100);
        }
        rig->SetShouldersMuscleWeight(0.3f);
        return;
    }
    if (_currentCannonMode != CannonMode::None) return;
    if (_tucked) {
        TuckedStep(rig);
    } else {
        StretchedStep(rig);
    }
}

void Character::TuckedStep(HumanoidOutfit* rig) {
    const PlayerConfig& config = Config();
    // The pelvis joint is the puppet's root: the puppet writes its drive every step, so the spin goes
    // through it. RotateForce is about the joint's x axis, the figure's right; the windup counts a
    // turn of -RotateDirection about the right vector as positive.
    if (vb::Puppet* puppet = rig->Puppet()) {
        vb::Vector3 spin = AxisHelperY()->right() * (-_rotateDirection * config.RotateForce.x);
        puppet->SetRootSpin(spin, config.RotateForceMax, config.AngularXDrivePositionDamper);
    }
    if (vb::Rigidbody* pelvis = rig->RagdollPelvis()) {
        pelvis->AddForce(vb::Vector3(0, 0, -config.TuckVelocityResistance), vb::ForceMode::Acceleration);
        pelvis->SetAngularDrag(config.TuckAngularDrag);
    }
    if (vb::Puppet* puppet = rig->Puppet()) {
        puppet->SetMuscleSpring(config.TuckMuscleSpring);
        puppet->SetMuscleDamper(config.TuckMuscleDamping);
    }
    if (CharacterProps* props = Props())
        if (HeldProp* prop = props->ActiveProp()) prop->SetCanSlice(true);
}

void Character::StretchedStep(HumanoidOutfit* rig) {
    const PlayerConfig& config = Config();
    if (!_isInWormhole) {
        if (vb::Puppet* puppet = rig->Puppet()) puppet->StopRootSpin();
        if (vb::ConfigurableJoint* joint = rig->PelvisJoint()) joint->targetAngularVelocity = vb::Vector3::zero();
        vb::Rigidbody* pelvis = rig->RagdollPelvis();
        if (pelvis && !pelvis->isKinematic()) pelvis->SetAngularVelocity(vb::Vector3::zero());
        rig->DampenAngular(config.StretchedAngularDrag);
        if (vb::Puppet* puppet = rig->Puppet()) {
            puppet->SetMuscleSpring(config.StretchedMuscleSpring);
            puppet->SetMuscleDamper(config.StretchedMuscleDamping);
        }
    }
    if (CharacterProps* props = Props())
        if (HeldProp* prop = props->ActiveProp()) prop->SetCanSlice(false);
}

}  // namespace Pellow
