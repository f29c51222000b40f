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

constexpr float kLookAheadGate = 0.25f;
constexpr float kNearTrampolineHold = 0.3f;
constexpr float kPerceptionDistance = 3.0f;
constexpr float kPortalExitGate = 1.0f;
constexpr float kVesselCaptureDistance = 2.0f;
constexpr float kHangReleaseSpeed = 0.4f;
constexpr float kHangReleaseAlignment = 0.5f;
constexpr float kAxisEase = 0.5f;

GameController* Game() { return ServiceLocator::Service<GameController>::Get(); }
SoundController* Sound() { return ServiceLocator::Service<SoundController>::Get(); }
VibrationController* Vibration() { return ServiceLocator::Service<VibrationController>::Get(); }
IncentiveTextManager* Incentives() {
    UIService* ui = ServiceLocator::Service<UIService>::Get();
    return ui ? ui->IncentiveTextManager() : nullptr;
}
Level* ActiveLevel() {
    LevelController* levels = ServiceLocator::Service<LevelController>::Get();
    return levels ? levels->ActiveLevel() : nullptr;
}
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
    NoteHandJointHomes();
    CharacterFlipCounter* counter = FlipCounter();
    if (!counter) counter = gameObject()->AddComponent<CharacterFlipCounter>();
    counter->Init(this);
    counter->OnFlip.Subscribe(this, [this](const FlipFeedback& flip) { FeedbackFlip(flip); });
    if (CharacterProps* props = Props()) props->Init(this);
    CharacterCollider* collider = Collider();
    if (!collider) {
        // A figure built without its sphere still meets trampolines, cannons and fail volumes.
        vb::GameObject* sphere = vb::GameObject::Create("CharacterCollider", gameObject()->scene());
        sphere->transform()->SetParent(transform(), false);
        sphere->SetLayer(vb::Layers::NameToLayer("Character"));
        sphere->AddComponent<vb::Rigidbody>()->SetIsKinematic(true);
        sphere->AddComponent<vb::SphereCollider>()->SetIsTrigger(true);
        collider = sphere->AddComponent<CharacterCollider>();
    }
    collider->Init(this);
    collider->SetRadius(Config().CharacterColliderRadius);
}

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

CharacterCollider* Character::Collider() const { return GetComponentInChildren<CharacterCollider>(true); }
CharacterLeanHelper* Character::LeanHelper() const { return GetComponentInChildren<CharacterLeanHelper>(true); }
CharacterDetails* Character::Details() const { return GetComponentInChildren<CharacterDetails>(true); }

void Character::SetEffects(vb::ParticleSystem* landing, vb::ParticleSystem* headInjury,
                           vb::ParticleSystem* injuryImpact) {
    _landingVFX = landing;
    _headInjuryVFX = headInjury;
    _injuryImpactVFX = injuryImpact;
}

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
    NoteHandJointHomes();
    vb::ConfigurableJoint* joints[2] = {_leftHandJoint.get(), _rightHandJoint.get()};
    for (int i = 0; i < 2; ++i) {
        vb::ConfigurableJoint* j = joints[i];
        if (!j) continue;
        if (const HandJointHome& home = _handJointHomes[i]; home.joint == j) {
            j->transform()->SetLocalPositionAndRotation(home.localPosition, home.localRotation);
            j->angularYMotion = home.angularYMotion;
            j->angularZMotion = home.angularZMotion;
            j->ApplyLimits();
        }
    }
}

float Character::TimeSinceJump() const {
    if (!_jumped) return std::numeric_limits<float>::max();
    return static_cast<float>(vb::Time::exactTime() - _jumpTime);
}

void Character::SetJumped(bool jumped) {
    _jumped = jumped;
    _jumpTime = vb::Time::exactTime();
}


// ---- Lifecycle ----

void Character::Reset(vb::Transform* playerStart, bool afresh) {
    for (vb::ParticleSystem* vfx : {_headInjuryVFX.get(), _injuryImpactVFX.get()})
        if (vfx) vfx->Stop(true);
    if (_headInjuryVFX) _headInjuryVFX->transform()->SetParent(transform(), true);
    HumanoidOutfit* rig = Rig();
    if (rig && rig->transform()->parent() != Rotator()) rig->transform()->SetParent(Rotator(), true);
    // The rig travels through portals.
    if (rig && !rig->GetComponent<PortalCharacterTraveller>()) rig->gameObject()->AddComponent<PortalCharacterTraveller>();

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
    _entryPortal = HandoffRef<IPortalPassage>();
    _cannonBeingFiredFrom = HandoffRef<ICannonHandoff>();
    // A vessel seen in the last attempt must not catch the figure standing at the start.
    _isApproachingVessel = false;
    _vessel = HandoffRef<IVesselApproach>();
    if (_vesselApproachRoutine) vb::StopRoutine(_vesselApproachRoutine);
    _vesselApproachRoutine = {};

    vb::Tween::Kill(kLeanTweenId);
    if (_axisHelperXYZEased) vb::Tween::Kill(TweenKey(_axisHelperXYZEased.get()));
    if (_axisHelperYEased) vb::Tween::Kill(TweenKey(_axisHelperYEased.get()));
    // A shot still pending from the last attempt must not hit the standing figure.
    if (_jumpRoutine) vb::StopRoutine(_jumpRoutine);
    _jumpRoutine = {};
    if (_releaseHoopRoutine) vb::StopRoutine(_releaseHoopRoutine);
    _releaseHoopRoutine = {};

    ChangeAxis(_startRotation, nullptr, 0, 0);
    _rotateDirection = _level.flipDirection == FlipDirection::Backwards ? 1.0f : -1.0f;
    SetFacingDirection(_level.facingDirection);

    if (CharacterOutfit* outfit = Outfit(); outfit && outfit->Ready()) {
        if (afresh) outfit->ForgetLastAttempt();
        outfit->Reset(transform()->position());
    }
    if (CharacterProps* props = Props()) props->Reset();
    if (CharacterFlipCounter* counter = FlipCounter()) counter->Init(this);

    if (afresh) PutHandJointsHome();
    for (vb::ConfigurableJoint* j : {_leftHandJoint.get(), _rightHandJoint.get()})
        if (j) j->SetConnectedBody(nullptr);
    _basketballHoopDunked = HandoffRef<IDunkHoop>();
    _currentLevelTarget = nullptr;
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
    _jumpTime = vb::Time::exactTime();

    vb::Transform* parent = LeanPivotParent();
    const bool perfect = config.PerfectRange > std::fabs(_launchAngle - perfectAngle);
    _launchDirection = JumpRotationFromAngle(parent, perfect ? perfectAngle : _launchAngle) * vb::Vector3::up();
    if (perfect) {
        GameConfig* game = ConfigFinder::Instance()->GameConfig();
        if (game && !game->UseTapToJump) {
            if (IncentiveTextManager* texts = Incentives()) texts->ShowPerfectIncentive();
            OnPerfectJump.Invoke();
        }
    }
    vb::Tween::Kill(kLeanTweenId);
    if (HumanoidOutfit* rig = Rig()) rig->PlayJumpAnimation();
    _jumpRoutine = vb::StartRoutine(this, JumpRoutine(_launchDirection, forceMultiplier));
    AnalyticsService::TrackJumped(perfect, perfectAngle, _launchAngle);
}

vb::Routine Character::JumpRoutine(vb::Vector3 direction, float forceMultiplier) {
    if (HumanoidOutfit* rig = Rig()) rig->ActivateRagdoll();
    co_await vb::WaitForSeconds(kShotDelay);
    if (HumanoidOutfit* rig = Rig()) rig->ShootRagdoll(direction * (Config().JumpForce * forceMultiplier), true);
    if (VibrationController* v = Vibration()) v->MediumVibration();
    if (SoundController* sound = Sound()) {
        sound->PlayJumpGrunt();
        sound->PlayAirFalling();
    }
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
    return CharacterUtils::HoldTimeForAngle(angle, config);
}

// ---- Equipment, celebration and ground queries ----

vb::Routine Character::EquipItem(CatalogBaseConfig* item) {
    if (!item || item->ItemType != CatalogItemType::Character) co_return;
    auto* entry = dynamic_cast<CatalogCharacterConfig*>(item);
    CharacterOutfit* outfit = Outfit();
    if (!entry || !outfit) co_return;
    co_await outfit->SetOutfit(entry);
}

void Character::Celebrate() {
    CharacterOutfit* outfit = Outfit();
    if (outfit && outfit->Ready())
        if (HumanoidOutfit* rig = outfit->Outfit()) rig->Celebrate();
}

bool Character::OnGroundCheck() const {
    return vb::Physics::Raycast(transform()->position(), vb::Vector3::down(), nullptr, 1.5f);
}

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
    if (rig && rig->Initiated()) {
        if (CharacterCollider* collider = Collider()) collider->transform()->SetPosition(rig->GetCenterOfMass());
    }
    if (rig && _isInWormhole) rig->PlayWormhole();
    if (IsGameInProgress()) UpdateLandingSpotDistances();
    GameConfig* game = ConfigFinder::Instance()->GameConfig();
    CharacterLeanHelper* arc = LeanHelper();
    if (arc) {
        if (_leaning && (!game || game->UseLeanHelper) && rig && rig->CenterOfMassTransform()) {
            vb::Vector3 direction = JumpRotationFromAngle(LeanPivotParent(), _launchAngle) * vb::Vector3::up();
            arc->ShowLeanHelper(rig->CenterOfMassTransform()->position(), direction, Config().JumpForce);
        } else {
            arc->HideLeanHelper();
        }
    }
}

void Character::UpdateLandingSpotDistances() {
    HumanoidOutfit* rig = Rig();
    ::Pellow::Level* level = ActiveLevel();
    if (!rig || !level) return;
    if (LevelTarget* target = level->FinalTarget(); target && rig->RagdollPelvis())
        _distanceToLandingSpot = vb::Vector3::Distance(rig->RagdollPelvis()->transform()->position(),
                                                       target->transform()->position());
    // A level without goals has no goal centre: the flat distance stays as it is.
    if (level->TotalGoals() == 0 || !rig->CenterOfMassTransform()) return;
    vb::Vector3 d = rig->CenterOfMassTransform()->position() - level->GoalCenter();
    d.y = 0;
    _distanceToLandingSpotFlat = d.magnitude();
}

void Character::LateUpdate() {
    HumanoidOutfit* rig = Rig();
    if (!rig || !rig->Initiated()) return;
    vb::Puppet* puppet = rig->Puppet();
    if (!puppet || !puppet->initiated()) return;
    if (CharacterProps* props = Props()) props->PositionProp();
    if (vb::Transform* com = rig->CenterOfMassTransform()) com->SetPosition(rig->GetCenterOfMass());
}

void Character::FixedUpdate() {
    HumanoidOutfit* rig = Rig();
    // The rig drives nothing until its set-up has built the pelvis joint and the body list.
    if (!rig || !rig->Initiated()) return;
    if (CharacterShadow* shadow = GetComponentInChildren<CharacterShadow>(true)) shadow->CastShadow(rig);
    if (rig->IsGrabbing()) {
        // Hanging on the rim: firm arms, no spin and no damping.
        if (vb::Puppet* puppet = rig->Puppet()) {
            puppet->SetMuscleSpring(300);
            puppet->SetMuscleDamper(100);
        }
        rig->SetShouldersMuscleWeight(0.3f);
    } else if (_currentCannonMode == CannonMode::CannonBall ||
               (_currentCannonMode == CannonMode::Bullet && _cannonBeingFiredFrom)) {
        CannonStep(rig);
    } else if (_tucked) {
        TuckedStep(rig);
    } else {
        StretchedStep(rig);
    }
    if (_alive && !_landed && _jumped && TimeSinceJump() > kLookAheadGate) {
        PerceptionCheck();
        TrajectoryCheck();
    }
    SliceCheck();
    if (_alive) PortalExitCheck();
}

// Keeps the pelvis in the movement plane when the tuning asks for it.
void Character::LockToAxis(HumanoidOutfit* rig) {
    const PlayerConfig& config = Config();
    vb::Rigidbody* pelvis = rig->RagdollPelvis();
    if (!pelvis) return;
    if (config.LockVelocityToAxis) CharacterUtils::LockVelocityToAxis(pelvis, AxisHelperY());
    if (config.LockForwardToAxis && _axisHelperXYZEased)
        CharacterUtils::LockTransformForwardToAxis(pelvis->transform(), _axisHelperXYZEased.get());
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
    LockToAxis(rig);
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
        if (rig->Puppet() && rig->Puppet()->mode() != vb::PuppetMode::Kinematic) LockToAxis(rig);
    }
    if (CharacterProps* props = Props())
        if (HeldProp* prop = props->ActiveProp()) prop->SetCanSlice(false);
}

// ---- Flip feedback ----

void Character::FeedbackFlip(const FlipFeedback& flip) {
    UIService* ui = ServiceLocator::Service<UIService>::Get();
    if (ui && ui->ViewStack())
        if (InGameViewModel* screen = ui->ViewStack()->GetViewModel<InGameViewModel>())
            if (ObjectivesBar* bar = screen->ObjectivesBar()) bar->UpdateObjectives();
    SoundController* sound = Sound();
    if (flip.whoosh && sound) sound->PlayFlipWhoosh();
    VibrationController* vibration = Vibration();
    IncentiveTextManager* texts = Incentives();
    if (flip.gold) {
        if (flip.fever) {
            if (sound) sound->PlayBonusAcheived();
            if (texts) texts->ShowFeverIncentiveCombo(flip.flips);
        }
        if (vibration) vibration->SmallVibration();
        return;
    }
    std::string term = vb::Localization::HasTerm("flips") ? vb::Localization::Get("flips") : std::string("flips");
    if (texts) texts->ShowTextIncentive("+" + std::to_string(flip.flips) + " " + term);
    if (vibration) vibration->LargeVibration();
}

// ---- Death and injuries ----

void Character::Kill(InjuryType type, float delay) {
    HumanoidOutfit* rig = Rig();
    if (!IsGameInProgress() || _landed || _hasDunked || (rig && rig->IsAttachedToVessel())) return;
    _alive = false;
    _tucked = false;
    _lastInjury = type;
    CameraShakeCustom::ShakeAll(CameraShakeStrength::Medium);
    if (VibrationController* v = Vibration()) v->LargeVibration();
    if (CharacterProps* props = Props()) props->DropProp();
    if (rig) {
        rig->PlayInjuryAnimation(type);
        rig->ToggleRagdollGravity(true);
    }
    PlayDeathVFX(type);
    vb::StartRoutine(this, KillRoutine(delay));
    vb::Log::Info(std::string("Character died, type = ") + std::string(vb::EnumToString(type)));
    SetCharacterCollision(true);
    OnKilled.Invoke(type);
}

void Character::PlayDeathVFX(InjuryType type) {
    if (type != InjuryType::Head) return;
    HumanoidOutfit* rig = Rig();
    vb::Transform* head = rig ? rig->GetHeadTransform() : nullptr;
    if (!head) return;
    if (_headInjuryVFX) {
        vb::Transform* t = _headInjuryVFX->transform();
        t->SetParent(head, false);
        t->SetLocalPosition({-0.2f, 0, 0});
        t->SetLocalRotation(vb::Quaternion::Euler(0, 90, 90));
        _headInjuryVFX->Play();
    }
    if (_injuryImpactVFX) {
        vb::Transform* t = _injuryImpactVFX->transform();
        vb::Vector3 pelvis = rig->RagdollPelvis() ? rig->RagdollPelvis()->transform()->position() : head->position();
        vb::Vector3 facing = (pelvis - head->position()).normalized();
        t->SetPosition(head->position());
        if (facing.magnitude() > 0) t->SetForward(facing);
        // Back along its own facing: beyond the head, away from the pelvis.
        t->SetPosition(head->position() - t->forward() * 0.75f);
        _injuryImpactVFX->Play();
    }
}

vb::Routine Character::KillRoutine(float delay) {
    if (delay > 0) {
        co_await vb::WaitForSeconds(delay);
    } else {
        co_await vb::WaitForNextFrame();
    }
    if (!_isPlayer) co_return;
    if (GameController* game = Game()) game->FailedLevel();
    if (HumanoidOutfit* rig = Rig()) rig->SetKilled();
}

void Character::OnTriggerEnter(vb::Collider* other) {
    if (!other) return;
    vb::GameObject* object = other->gameObject();
    if (object->CompareTag("LevelWin")) {
        if (IsGameInProgress() && !IsLevelComplete()) {
            vb::Log::Info("win lvl 1");
            WonLevel();
        }
    } else if (object->CompareTag("Collectable")) {
        ICollectable* collectable = CharacterUtils::FindHandoff<ICollectable>(object, false);
        if (collectable && !collectable->Collected()) {
            collectable->Collect();
            ++_collected;
            if (IncentiveTextManager* texts = Incentives()) texts->ShowIncentive();
        }
    }
}

void Character::OnCollisionEnter(const vb::Collision& collision) {
    vb::GameObject* other = collision.gameObject();
    if (IsGameInProgress() && _alive && other && other->CompareTag("LevelWin")) {
        vb::Log::Info("win lvl 2");
        WonLevel();
    }
}

// ---- Dunk and win ----

void Character::WonLevel() {
    _levelComplete = true;
    if (!_isPlayer) return;
    vb::Log::Info("Level complete");
    if (GameController* game = Game()) game->LevelComplete();
}

void Character::Dunk(HeldProp* ball, IDunkHoop* hoop) {
    if (_hasDunked || !hoop) return;
    HumanoidOutfit* rig = Rig();
    _basketballHoopDunked = hoop;
    hoop->BallDunked(ball);
    CharacterFlipCounter* counter = FlipCounter();
    if (IncentiveTextManager* texts = Incentives()) texts->ShowDunkIncentive(counter ? counter->Flips() : 0);
    if (ball) {
        // The ball leaves towards the ring at the hand's speed, whichever way the hand was moving.
        vb::Vector3 direction = (hoop->HoopCenter() - ball->transform()->position()).normalized();
        vb::Muscle* hand = rig ? rig->RightHandMuscle() : nullptr;
        float speed = hand && hand->rigidbody() ? hand->rigidbody()->velocity().magnitude() : 0.0f;
        ball->Drop(direction * speed, vb::Vector3::zero());
    }
    if (rig && rig->RagdollPelvis())
        _pelvisHoopDunkDistance = vb::Vector3::Distance(rig->RagdollPelvis()->transform()->position(), hoop->HoopCenter());
    CameraShakeCustom::ShakeAll(CameraShakeStrength::Medium);
    if (SoundController* sound = Sound()) sound->PlayDunk();
    _tucked = false;
    vb::Log::Info("win lvl 3");
    WonLevel();
    _releaseHoopRoutine = vb::StartRoutine(this, ReleaseHoopRoutine(_basketballHoopDunked));
    if (rig) rig->ToggleRagdollGravity(true);
    if (VibrationController* v = Vibration()) v->LargeVibration();
    _hasDunked = true;
    OnDunked.Invoke();
}

vb::Routine Character::ReleaseHoopRoutine(HandoffRef<IDunkHoop> hoop) {
    vb::Ref<Character> self(this);
    auto measure = [self](float& speed, float& alignment) {
        HumanoidOutfit* rig = self ? self->Rig() : nullptr;
        vb::Rigidbody* pelvis = rig ? rig->RagdollPelvis() : nullptr;
        speed = pelvis ? pelvis->velocity().magnitude() : 0.0f;
        alignment = rig ? vb::Vector3::Dot(vb::Vector3::up(), rig->RagdollUp()) : 1.0f;
    };
    float speed = 0, alignment = 0;
    measure(speed, alignment);
    for (;;) {
        if (!self || !hoop) co_return;
        HumanoidOutfit* rig = Rig();
        if (!rig) co_return;
        const bool landFromHoop = hoop->LandFromHoop();
        if (speed < kHangReleaseSpeed && alignment >= kHangReleaseAlignment && landFromHoop) {
            rig->ReleaseRightHand();
            rig->ReleaseLeftHand();
            rig->PlayDropFromHoopAnimation();
            vb::StartRoutine(this, LandRoutine());
            _releaseHoopRoutine = {};
            co_return;
        }
        if (landFromHoop) rig->DampenPelvisVelocity(Config().HoopHangDamping);
        measure(speed, alignment);
        rig->GrabOntoHoop(hoop.get(), true, true, false);
        co_await vb::WaitForNextFrame();
    }
}

vb::Routine Character::LandRoutine() {
    vb::Ref<Character> self(this);
    for (;;) {
        if (!self || !_jumped) co_return;
        HumanoidOutfit* rig = Rig();
        if (!rig || !rig->RagdollPelvis()) co_return;
        const PlayerConfig& config = Config();
        rig->SelfCorrect(config.GrabHoopReleaseSelfCorrectForce, config.GrabHoopReleaseSelfCorrectLeanAmount);
        vb::RaycastHit hit;
        if (vb::Physics::Raycast(rig->RagdollPelvis()->transform()->position(), vb::Vector3::down(), &hit,
                                 config.LandingCheckRayLength, config.TrajectoryCheckLayers,
                                 vb::QueryTriggerInteraction::Collide)) {
            if (_landingVFX) _landingVFX->transform()->SetPosition(hit.point);
            rig->Land(hit.point, false);
            _landed = true;
            _timeOfLand = vb::Time::exactTime();
            co_return;
        }
        co_await vb::WaitForNextFrame();
    }
}

float Character::TimeSinceLand() const { return static_cast<float>(vb::Time::exactTime() - _timeOfLand); }

// ---- Look-ahead checks ----

void Character::PerceptionCheck() {
    HumanoidOutfit* rig = Rig();
    if (!rig) return;
    const PlayerConfig& config = Config();
    GameConfig* game = ConfigFinder::Instance()->GameConfig();
    const bool easy = !game || game->UseEasyTrampolines;
    CharacterCollider* collider = Collider();
    float radius = collider ? collider->Radius() : config.CharacterColliderRadius;
    vb::RaycastHit hit;
    // A figure at rest travels nowhere and sees nothing ahead.
    const vb::Vector3 travel = rig->TravellingDirection();
    bool seen = travel.magnitude() > 0 &&
                vb::Physics::SphereCast(rig->GetCenterOfMass(), radius, travel, &hit, kPerceptionDistance,
                                        config.PerceptionCheckLayers, vb::QueryTriggerInteraction::Ignore);
    if (seen && hit.collider && hit.collider->gameObject()->CompareTag("Trampoline")) {
        // Bounce instead of dying: the limbs that would die on the pad stop colliding.
        _timeOfLastNearTrampoline = vb::Time::exactTime();
        if (easy) rig->AllowHeadCollision(false);
        rig->AllowLegCollisions(false);
        return;
    }
    if (TimeSinceNearTrampoline() > kNearTrampolineHold) {
        if (easy) rig->AllowHeadCollision(true);
        rig->AllowLegCollisions(true);
    }
}

void Character::TrajectoryCheck() {
    HumanoidOutfit* rig = Rig();
    if (!rig) return;
    const vb::Vector3 origin = rig->GetCenterOfMass();
    std::vector<vb::Vector3> points =
        TrajectoryPredictor::GetTrajectoryFromVelocity(origin, rig->CenterOfMassVelocity(), 1.0f, 0.2f);
    _isApproachingVessel = false;
    if (points.empty()) return;
    const vb::Vector3 chord = points.back() - origin;
    const vb::Vector3 direction = chord.normalized();
    if (direction.magnitude() == 0) return;
    vb::RaycastHit hit;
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
    if (!ride || ride->Detached()) return;
    _isApproachingVessel = true;
    _vessel = vessel;
    if (!vb::IsRunning(_vesselApproachRoutine))
        _vesselApproachRoutine = vb::StartRoutine(this, VesselApproachRoutine(_vessel));
    if (HumanoidOutfit* rig = Rig()) rig->PlayVesselClip(ride);
}

void Character::SliceCheck() {
    HumanoidOutfit* rig = Rig();
    if (!rig) return;
    const vb::Vector3 origin = rig->GetCenterOfMass() + vb::Vector3::up() * 2.0f + AxisHelperY()->forward() * 3.0f;
    _nearSlice = vb::Physics::SphereCast(origin, 1.0f, vb::Vector3::down(), nullptr, 4.0f,
                                         vb::Layers::GetMask({"Sliceable"}), vb::QueryTriggerInteraction::Ignore);
}

// ---- Mechanic hand-offs ----

void Character::TakeLevelTarget(LevelTarget* target) {
    if (target == _currentLevelTarget.get()) return;
    _currentLevelTarget = target;
    ++_currentLevelTargetNumber;
}

void Character::LandedOnTrampoline(ITrampolineHandoff* trampoline) {
    HumanoidOutfit* rig = Rig();
    if (!trampoline || !rig) return;
    _timeOfLastTrampolineJump = vb::Time::exactTime();
    const vb::Vector3 landing = rig->GetCenterOfMass();
    ChangeAxis(vb::Quaternion::LookRotation(trampoline->GetNewAxis(landing)), nullptr, kAxisEase, kAxisEase);
    if (rig->IsAttachedToVessel() && rig->ActiveVessel()) {
        rig->ActiveVessel()->Jump(trampoline->GetBounceVelocity(landing));
    } else {
        rig->ShootRagdoll(trampoline->GetBounceVelocity(landing), true);
        rig->PlayPostTrampoline();
    }
    TakeLevelTarget(trampoline->GetLevelTarget());
}

void Character::LandedOnCanon(ICannonHandoff* cannon) {
    if (!cannon || _cannonBeingFiredFrom) return;
    _cannonBeingFiredFrom = cannon;
    _currentCannonMode = cannon->CannonFireMode();
    cannon->CharacterReady();
}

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
            if (pelvis)
                pelvis->transform()->SetRotation(vb::Quaternion::LookRotation(barrel->up()) *
                                                 vb::Quaternion::Euler(-40, 180, 0));
            ChangeAxis(vb::Quaternion::LookRotation(barrel->forward()), nullptr, kAxisEase, kAxisEase);
        }
        return;
    }
    cannon->Fire();
    _isExitingPortal = true;
    if (cannon->CannonFireMode() == CannonMode::Bullet) {
        vb::Vector3 aim = cannon->CannonPosition();
        if (LevelTarget* target = cannon->GetLevelTarget(); target && target->NextTarget()) {
            LevelTarget* next = target->NextTarget();
            aim = next->TargetTransform() ? next->TargetTransform()->position() : next->transform()->position();
        }
        rig->ShootRagdoll((aim - cannon->CannonPosition()).normalized() * cannon->FireForce(), true);
        // A bullet flies straight.
        rig->ToggleRagdollGravity(false);
    } else {
        rig->ShootRagdoll(cannon->GetFireDirection() * cannon->FireForce(), true);
        _currentCannonMode = CannonMode::None;
    }
    rig->PlayPostTrampoline();
    _cannonBeingFiredFrom = HandoffRef<ICannonHandoff>();
}

void Character::ReachedEndOfSlide() {
    HumanoidOutfit* rig = Rig();
    ISlideRide* slide = rig ? rig->ActiveSlide() : nullptr;
    if (slide) {
        const vb::Vector3 com = rig->GetCenterOfMass();
        ChangeAxis(vb::Quaternion::LookRotation(slide->GetNewAxis(com)), nullptr, kAxisEase, kAxisEase);
        if (slide->ModifyPlayerVelocityToReachNextTarget()) {
            rig->FreezeRagdoll();
            rig->ShootRagdoll(slide->GetFireVelocity(com), true);
        }
    }
    ++_currentLevelTargetNumber;
}

void Character::SetApproachingHole(const vb::Vector3& entryPoint, const vb::Vector3& entryDirection,
                                   IPortalPassage* portal) {
    if (!portal) return;
    if (!_isApproachingPortal) {
        _isApproachingPortal = true;
        _entryPortal = portal;
        SetCharacterCollision(false);
        TakeLevelTarget(portal->GetLevelTarget());
    }
    if (portal == _entryPortal.get()) {
        _impactPointOnHole = entryPoint;
        _impactDirectionOnHole = entryDirection.normalized();
    }
}

void Character::TraveledThroughHole(IPortalPassage* /*portal*/) {
    _timeOnLastTravelledThroughHole = vb::Time::exactTime();
    _isApproachingPortal = false;
    _isExitingPortal = true;
}

void Character::CrossedPortalPlane(IPortalPassage* exitPortal) {
    if (!exitPortal) return;
    _isInWormhole = exitPortal->IsInsideWormhole();
    if (_isInWormhole)
        if (IWormholeEntry* wormhole = exitPortal->Wormhole()) wormhole->CharacterEntererdWormhole(this);
}

void Character::PortalExitCheck() {
    if (!_jumped || TimeSinceJump() < kPortalExitGate || _isApproachingPortal || !_isExitingPortal) return;
    IPortalPassage* entry = _entryPortal.get();
    IPortalPassage* exit = entry ? entry->LinkedPortal() : nullptr;
    if (!exit) return;
    const vb::Plane plane = exit->PortalPlane();
    const BoundingSphere sphere = CharacterBoundingSphere();
    if (std::fabs(plane.GetDistanceToPoint(sphere.center)) > sphere.radius) {
        _isExitingPortal = false;
        SetCharacterCollision(true);
    }
}

BoundingSphere Character::CharacterBoundingSphere() const {
    HumanoidOutfit* rig = Rig();
    vb::Bounds box = CharacterUtils::GetBoundsFromColliders(rig ? rig->RagdollColliders() : std::vector<vb::Collider*>{});
    return {box.center(), box.extents().magnitude()};
}

vb::Routine Character::VesselApproachRoutine(HandoffRef<IVesselApproach> vessel) {
    vb::Ref<Character> self(this);
    for (;;) {
        if (!self) co_return;
        if (!_isApproachingVessel || !vessel) {
            _vesselApproachRoutine = {};
            co_return;
        }
        HumanoidOutfit* rig = Rig();
        vb::Rigidbody* pelvis = rig ? rig->RagdollPelvis() : nullptr;
        if (pelvis &&
            vb::Vector3::Distance(pelvis->transform()->position(), vessel->PelvisAttachmentPoint()) <=
                kVesselCaptureDistance) {
            _isApproachingVessel = false;
            if (!rig->IsAttachedToVessel()) rig->AttachToVessel(vessel->Ride());
        }
        co_await vb::WaitForNextFrame();
    }
}

// ---- What the cameras read ----

const CameraConfig* Character::VesselCameraConfig() const {
    HumanoidOutfit* rig = Rig();
    if (!rig || !rig->IsAttachedToVessel() || !rig->ActiveVessel()) return nullptr;
    return rig->ActiveVessel()->RideCameraConfig();
}

bool Character::HasOutfit() const { return Rig() != nullptr; }

vb::Vector3 Character::PelvisPosition() const {
    HumanoidOutfit* rig = Rig();
    return rig && rig->RagdollPelvis() ? rig->RagdollPelvis()->transform()->position() : transform()->position();
}

vb::Vector3 Character::PelvisVelocity() const {
    HumanoidOutfit* rig = Rig();
    return rig && rig->RagdollPelvis() ? rig->RagdollPelvis()->velocity() : vb::Vector3::zero();
}

vb::Vector3 Character::Position() const { return transform()->position(); }

vb::Quaternion Character::AxisFuture() const { return AxisHelperYFuture()->rotation(); }

vb::Vector3 Character::CannonBarrelForward() const {
    ICannonHandoff* cannon = _cannonBeingFiredFrom.get();
    return cannon && cannon->BarrelPivot() ? cannon->BarrelPivot()->forward() : Axis();
}

bool Character::IsInPipe() const {
    HumanoidOutfit* rig = Rig();
    return rig && rig->IsInPipe();
}

vb::Transform* Character::LastHeldProp() const {
    CharacterProps* props = Props();
    HeldProp* prop = props ? props->LastHeldProp() : nullptr;
    return prop ? prop->transform() : nullptr;
}

}  // namespace Pellow
