#include "character/HumanoidOutfit.h"

#include <algorithm>
#include <cmath>

#include "character/Character.h"
#include "character/IHoopGrabPoints.h"
#include "character/ISlideRide.h"
#include "character/IVesselRide.h"
#include "character/OutfitIK.h"
#include "character/RDCollisionDetector.h"
#include "character/RootMotionRedirect.h"
#include "character/TargetPosePhysics.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/Muscle.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/storage/StoredSettings.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tweener.h"
#include "foundation/audio/SoundController.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/services/Service.h"
#include "foundation/utils/TransformDeepChildExtension.h"

namespace Pellow {

VB_COMPONENT(HumanoidOutfit);

namespace {

float CircOut(float t) { return vb::Easing::Evaluate(vb::Ease::OutCirc, t); }
float CircInOut(float t) { return vb::Easing::Evaluate(vb::Ease::InOutCirc, t); }
float SineInOut(float t) { return vb::Easing::Evaluate(vb::Ease::InOutSine, t); }

constexpr float kKeepSpeed = -1.0f;

}  // namespace

HumanoidOutfit::HumanoidOutfit() : _lowerBodyMask{"LeftUpperLeg", "RightUpperLeg"} {}
HumanoidOutfit::~HumanoidOutfit() = default;

const std::vector<HumanoidOutfit::ClipField>& HumanoidOutfit::ClipFields() {
    static const std::vector<ClipField> fields = {
        {"holdingWeaponIdleClip", &HumanoidOutfit::_holdingWeaponIdleClip},
        {"breathingIdleClip", &HumanoidOutfit::_breathingIdleClip},
        {"flipClip", &HumanoidOutfit::_flipClip},
        {"releasedClip", &HumanoidOutfit::_releasedClip},
        {"walkClip", &HumanoidOutfit::_walkClip},
        {"runClip", &HumanoidOutfit::_runClip},
        {"celebrateClip", &HumanoidOutfit::_celebrateClip},
        {"equipedClip", &HumanoidOutfit::_equipedClip},
        {"leaningClip", &HumanoidOutfit::_leaningClip},
        {"crouch", &HumanoidOutfit::_crouchClip},
        {"jumpClip", &HumanoidOutfit::_jumpClip},
        {"grabbedHoopClip", &HumanoidOutfit::_grabbedHoopClip},
        {"dropFromHoopClip", &HumanoidOutfit::_dropFromHoopClip},
        {"dabClip", &HumanoidOutfit::_dabClip},
        {"landingClip", &HumanoidOutfit::_landingClip},
        {"sliceLandClip", &HumanoidOutfit::_sliceLandClip},
        {"danceClip", &HumanoidOutfit::_danceClip},
        {"fistBumpClip", &HumanoidOutfit::_fistBumpClip},
        {"standUpFromFaceDownClip", &HumanoidOutfit::_standUpFromFaceDownClip},
        {"standUpClip", &HumanoidOutfit::_standUpClip},
        {"postTrampolineClip", &HumanoidOutfit::_postTrampolineClip},
        {"wormholeClip", &HumanoidOutfit::_wormholeClip},
        {"injuryBodyClip", &HumanoidOutfit::_injuryBodyClip},
        {"injuryLegClip", &HumanoidOutfit::_injuryLegClip},
        {"injuryHeadClip3", &HumanoidOutfit::_injuryHeadClip3},
    };
    return fields;
}

void HumanoidOutfit::SetClip(const std::string& role, const std::string& clip) {
    for (const auto& f : ClipFields())
        if (role == f.key) {
            this->*(f.field) = clip;
            return;
        }
    vb::Log::Error("HumanoidOutfit '" + name() + "': no clip field '" + role + "'");
}

void HumanoidOutfit::Serialize(vb::FieldIO& io) {
    io("cameraStorePosition", _cameraStorePosition);
    for (const auto& f : ClipFields()) io(f.key, this->*(f.field));
    io("lowerBodyMask", _lowerBodyMask);
    io("baseSkinMeshRenderer", _baseSkinMeshRenderer);
    io("useRagdollHandForPropRotation", _useRagdollHandForPropRotation);
    io("puppet", _puppet);
    io("clipPlayer", _clipPlayer);
    io("centerOfMassTransform", _centerOfMassTransform);
    io("heldPropPoint", _heldPropPoint);
    io("pelvisTransform", _pelvisTransform);
    io("spineTransform", _spineTransform);
    io("spineTwoTransform", _spineTwoTransform);
    io("spineThreeTransform", _spineThreeTransform);
    io("headTransform", _headTransform);
    io("leftUpperLegTransform", _leftUpperLegTransform);
    io("rightUpperLegTransform", _rightUpperLegTransform);
    io("leftLowerLegTransform", _leftLowerLegTransform);
    io("rightLowerLegTransform", _rightLowerLegTransform);
    io("leftToeTransform", _leftToeTransform);
    io("rightToeTransform", _rightToeTransform);
    io("leftShoulderTransform", _leftShoulderTransform);
    io("rightShoulderTransform", _rightShoulderTransform);
    io("leftUpperArmTransform", _leftUpperArmTransform);
    io("rightUpperArmTransform", _rightUpperArmTransform);
    io("leftLowerArmTransform", _leftLowerArmTransform);
    io("rightLowerArmTransform", _rightLowerArmTransform);
    io("leftHandTransform", _leftHandTransform);
    io("rightHandTransform", _rightHandTransform);
    io("itemsObjs", _itemsObjs);
}

void HumanoidOutfit::Awake() { ResolveModelReferences(); }

// A model made from the procedural humanoid (a nested prefab) cannot name the inner bones from its own
// file; the standard bone names stand in for references it leaves empty.
void HumanoidOutfit::ResolveModelReferences() {
    if (!_puppet) _puppet = GetComponentInChildren<vb::Puppet>(true);
    if (!_clipPlayer) _clipPlayer = GetComponentInChildren<vb::ClipPlayer>(true);
    vb::Transform* root = _clipPlayer ? _clipPlayer->transform() : transform();
    auto find = [&](vb::Ref<vb::Transform>& field, const char* bone) {
        if (!field) field = TransformDeepChildExtension::FindDeepChild(root, bone);
    };
    find(_pelvisTransform, "Pelvis");
    find(_spineTransform, "Spine");
    find(_spineTwoTransform, "SpineTwo");
    find(_spineThreeTransform, "SpineThree");
    find(_headTransform, "Head");
    find(_leftUpperLegTransform, "LeftUpperLeg");
    find(_rightUpperLegTransform, "RightUpperLeg");
    find(_leftLowerLegTransform, "LeftLowerLeg");
    find(_rightLowerLegTransform, "RightLowerLeg");
    find(_leftToeTransform, "LeftToe");
    find(_rightToeTransform, "RightToe");
    find(_leftShoulderTransform, "LeftShoulder");
    find(_rightShoulderTransform, "RightShoulder");
    find(_leftUpperArmTransform, "LeftUpperArm");
    find(_rightUpperArmTransform, "RightUpperArm");
    find(_leftLowerArmTransform, "LeftLowerArm");
    find(_rightLowerArmTransform, "RightLowerArm");
    find(_leftHandTransform, "LeftHand");
    find(_rightHandTransform, "RightHand");
    find(_heldPropPoint, "HeldPropPoint");
    find(_centerOfMassTransform, "CenterOfMass");
    find(_itemsObjs, "ItemsHolder");
    find(_cameraStorePosition, "CameraStorePosition");
}

vb::Transform* HumanoidOutfit::AnimatedModel() const { return _clipPlayer ? _clipPlayer->transform() : nullptr; }

vb::Muscle* HumanoidOutfit::MuscleOf(vb::Transform* bone) const {
    return (_puppet && bone) ? _puppet->GetMuscle(bone) : nullptr;
}

vb::Transform* HumanoidOutfit::GetHeadTransform() { return _headTransform.get(); }

// ---------------------------------------------------------------- set-up

vb::Routine HumanoidOutfit::Init(Character* character, CatalogCharacterConfig* entry) {
    vb::Ref<HumanoidOutfit> self(this);
    _character = character;
    _catalogCharacterConfig = entry;
    _soundController = ServiceLocator::Service<SoundController>::Get();
    if (ConfigFinder* configs = ConfigFinder::Instance()) {
        _playerConfig = configs->PlayerConfig();
        _gameConfig = configs->GameConfig();
        _debugConfig = configs->DebugConfig();
    }
    ResolveModelReferences();
    if (!_puppet || !_clipPlayer) {
        vb::Log::Error("HumanoidOutfit '" + name() + "' has no puppet or no clip player and cannot be set up");
        co_return;
    }
    _animator = _clipPlayer->animator();
    _puppet->SetMode(vb::PuppetMode::Kinematic);

    // Props placed at the hand in the model stay hidden; held props are the figure's.
    if (_heldPropPoint)
        for (int i = 0; i < _heldPropPoint->childCount(); ++i) _heldPropPoint->GetChild(i)->gameObject()->SetActive(false);

    vb::Ref<vb::Puppet> puppet = _puppet;
    auto puppetReady = [puppet] { return !puppet || puppet->initiated(); };
    co_await vb::WaitUntil(std::move(puppetReady));
    if (!self || !_puppet) co_return;

    _legsCollisionDetector.clear();
    for (vb::Transform* bone : {_leftUpperLegTransform.get(), _leftLowerLegTransform.get(),
                                _rightUpperLegTransform.get(), _rightLowerLegTransform.get()}) {
        vb::Muscle* m = MuscleOf(bone);
        if (!m || !m->rigidbody()) continue;
        auto* relay = m->gameObject()->AddComponent<RDCollisionDetector>();
        relay->Init([this](const vb::Collision& c) { OnLegCollision(c); });
        _legsCollisionDetector.push_back(relay);
    }

    vb::Muscle* pelvis = MuscleOf(_pelvisTransform.get());
    _ragdollPelvis = pelvis ? pelvis->rigidbody() : nullptr;
    if (!_ragdollPelvis) {
        // Without a pelvis body nothing of the figure's drive can work: the rig stays uninitiated.
        vb::Log::Error("No pelvis transform  passed into human outfit '" + name() + "'!");
        co_return;
    }
    _pelvisJoint = pelvis->joint();
    FindRagdollRigidBodies();
    auto* pelvisRelay = _ragdollPelvis->gameObject()->AddComponent<RDCollisionDetector>();
    pelvisRelay->InitTrigger([this](vb::Collider* c) { OnPelvisCollider(c); },
                             [this](vb::Collider* c) { OnPelvisColliderExit(c); });

    _headMuscle = MuscleOf(_headTransform.get());
    if (_headMuscle && _headMuscle->rigidbody()) {
        auto* relay = _headMuscle->gameObject()->AddComponent<RDCollisionDetector>();
        relay->Init([this](const vb::Collision& c) { OnHeadCollision(c); });
        _headCollisionDetector = relay;
    } else {
        vb::Log::Error("No head transform passed into human outfit '" + name() + "'!");
    }

    _leftUpperArmMuscle = MuscleOf(_leftUpperArmTransform.get());
    _rightUpperArmMuscle = MuscleOf(_rightUpperArmTransform.get());
    _leftLowerArmMuscle = MuscleOf(_leftLowerArmTransform.get());
    _rightLowerArmMuscle = MuscleOf(_rightLowerArmTransform.get());
    _leftHandMuscle = MuscleOf(_leftHandTransform.get());
    _rightHandMuscle = MuscleOf(_rightHandTransform.get());
    for (vb::Muscle* m : {_leftUpperArmMuscle, _rightUpperArmMuscle, _leftLowerArmMuscle, _rightLowerArmMuscle,
                          _leftHandMuscle, _rightHandMuscle})
        if (m && m->joint()) {
            m->joint()->projectionMode = vb::JointProjectionMode::PositionAndRotation;
            m->joint()->ApplyLimits();
        }

    vb::GameObject* ikObject = vb::GameObject::Create("IKSystem", gameObject()->scene());
    ikObject->transform()->SetParent(transform(), false);
    _outfitIK = ikObject->AddComponent<::Pellow::OutfitIK>();
    _outfitIK->Init(this);

    if (!_lowerBodyMask.empty()) _clipPlayer->SetLayerMask(1, _lowerBodyMask);

    _rootMotionRedirect = _animator->gameObject()->AddComponent<::Pellow::RootMotionRedirect>();
    _rootMotionRedirect->Init(this);

    // The lean pivot: a node between the model and its parent, so leaning turns the whole animated pose.
    vb::Transform* model = AnimatedModel();
    vb::GameObject* container = vb::GameObject::Create("AnimatorContainer", gameObject()->scene());
    container->transform()->SetParent(model->parent(), true);
    model->SetParent(container->transform(), true);
    model->SetLocalPosition(vb::Vector3::zero());
    _animatorContainer = container->transform();

    vb::GameObject* targetPose = vb::GameObject::Create("TargetPosePhysics", gameObject()->scene());
    targetPose->transform()->SetParent(transform(), false);
    targetPose->transform()->SetLocalPosition(vb::Vector3::zero());
    _targetPosePhysics = targetPose->AddComponent<::Pellow::TargetPosePhysics>();
    _targetPosePhysics->Init(_animatorContainer.get(), _clipPlayer.get());
    targetPose->SetLayer(vb::Layers::NameToLayer("Character"));

    if (_heldPropPoint) {
        vb::Muscle* hand = MuscleOf(_heldPropPoint->parent());
        if (hand) {
            vb::GameObject* point = vb::GameObject::Create(_heldPropPoint->gameObject()->name() + "Ragdoll",
                                                           gameObject()->scene());
            point->transform()->SetParent(hand->transform(), false);
            point->transform()->SetLocalPositionAndRotation(_heldPropPoint->localPosition(),
                                                            _heldPropPoint->localRotation());
            _heldPropPointRagdoll = point->transform();
        }
    }

    PutRagdollOnDefaultLayers();
    NoteRagdollBodySettings();

    co_await vb::NextFrame();
    if (!self) co_return;
    _initiated = true;
}

void HumanoidOutfit::NoteRagdollBodySettings() {
    _ragdollBodySettings.clear();
    for (vb::Rigidbody* rb : _ragdollRigidbodies)
        _ragdollBodySettings.push_back({rb->mass(), rb->drag(), rb->angularDrag(), rb->maxAngularVelocity(),
                                        rb->useGravity(), rb->detectCollisions()});
}

void HumanoidOutfit::RestoreRagdollBodySettings() {
    if (_ragdollBodySettings.size() != _ragdollRigidbodies.size()) return;
    for (size_t i = 0; i < _ragdollRigidbodies.size(); ++i) {
        vb::Rigidbody* rb = _ragdollRigidbodies[i];
        const BodySettings& s = _ragdollBodySettings[i];
        // Only what differs is set: a setting that is already right leaves the body as it is.
        if (rb->mass() != s.mass) rb->SetMass(s.mass);
        if (rb->drag() != s.drag) rb->SetDrag(s.drag);
        if (rb->angularDrag() != s.angularDrag) rb->SetAngularDrag(s.angularDrag);
        if (rb->maxAngularVelocity() != s.maxAngularVelocity) rb->SetMaxAngularVelocity(s.maxAngularVelocity);
        if (rb->useGravity() != s.useGravity) rb->SetUseGravity(s.useGravity);
        if (rb->detectCollisions() != s.detectCollisions) rb->SetDetectCollisions(s.detectCollisions);
    }
}

void HumanoidOutfit::FindRagdollRigidBodies() {
    _ragdollRigidbodies.clear();
    _ragdollColliders.clear();
    if (!_ragdollPelvis) return;
    _ragdollPelvis->gameObject()->Visit(
        [&](vb::GameObject* go) {
            for (auto* rb : go->GetComponents<vb::Rigidbody>()) _ragdollRigidbodies.push_back(rb);
            for (auto* c : go->GetComponents<vb::Collider>()) _ragdollColliders.push_back(c);
            return true;
        },
        false);
}

void HumanoidOutfit::PutRagdollOnDefaultLayers() {
    const int ragdoll = vb::Layers::NameToLayer("CharacterRagdoll");
    const int hands = vb::Layers::NameToLayer("CharacterHands");
    for (vb::Rigidbody* rb : _ragdollRigidbodies) rb->gameObject()->SetLayer(ragdoll);
    // Colliders welded onto a body sit on objects of their own (the feet); they follow their body.
    for (vb::Collider* c : _ragdollColliders) c->gameObject()->SetLayer(ragdoll);
    for (vb::Muscle* m : {_leftHandMuscle, _rightHandMuscle})
        if (m && m->gameObject()) m->gameObject()->SetLayer(hands);
}

void HumanoidOutfit::Reset(const vb::Vector3& position) {
    if (_animatorContainer) {
        vb::Tween::Kill(static_cast<const void*>(static_cast<vb::Object*>(_animatorContainer.get())));
        _animatorContainer->SetLocalRotation(vb::Quaternion::identity());
    }
    if (!_initiated) return;
    if (_outfitIK) _outfitIK->Reset();
    _isAttachedToVessel = false;
    _activeVessel = nullptr;
    _isGrabbingLeftHand = _isGrabbingRightHand = false;
    _isOnSlide = false;
    _isInPipe = false;
    _slideKillTimer = _gameConfig ? _gameConfig->IdleSlideKillTimer : 3.0f;
    _puppet->SetMode(vb::PuppetMode::Kinematic);
    _centerOfMassLastFrame = vb::Vector3::zero();
    if (_targetPosePhysics) {
        _targetPosePhysics->transform()->SetLocalPosition(vb::Vector3::zero());
        _targetPosePhysics->Reset();
    }
    ResetToIdlePose();
    _animatorContainer->SetLocalPosition(vb::Vector3::zero());
    AnimatedModel()->SetLocalPositionAndRotation(vb::Vector3::zero(), vb::Quaternion::identity());
    LockMovementToSingleAxis();
    // Blends left running from the last attempt's landing would fight the start pose.
    for (auto& t : _weightTweens) t->Kill();
    _weightTweens.clear();
    _puppet->SetMode(vb::PuppetMode::Kinematic);
    _puppet->SetMappingWeight(1);
    _puppet->SetPinWeight(1);
    _puppet->SetMuscleWeight(1);
    if (Character* c = character()) _puppet->Teleport(position, c->transform()->rotation());
    AllowLegCollisions(true);
    vb::Ref<vb::Puppet> puppet = _puppet;
    auto mapping = vb::Tween::To<float>([puppet] { return puppet ? puppet->mappingWeight() : 0.0f; },
                                        [puppet](const float& w) {
                                            if (puppet) puppet->SetMappingWeight(w);
                                        },
                                        0.0f, 0.1f);
    mapping->SetTarget(static_cast<vb::Object*>(this));
    _weightTweens.push_back(mapping);
    PlayHoldingWeaponIdle();
    const int hands = vb::Layers::NameToLayer("CharacterHands");
    for (vb::Muscle* m : {_leftHandMuscle, _rightHandMuscle})
        if (m && m->gameObject()) m->gameObject()->SetLayer(hands);
    _lastFailObjectName.clear();
    PutRagdollOnDefaultLayers();
}

void HumanoidOutfit::ForgetLastAttempt() {
    if (!_initiated) return;
    _puppet->RestoreMuscleProps();
    RestoreRagdollBodySettings();
    // The clips of the last flight, where they stood and the bones they moved.
    if (_animator) _animator->Rewind();
    // The pelvis takes its turning lock again when the puppet next lets it move, as on the first flight.
    if (_ragdollPelvis) _ragdollPelvis->ResetInertiaTensor();
    if (_outfitIK) _outfitIK->Reset();
    _centerOfMassVelocity = vb::Vector3::zero();
    if (_targetPosePhysics) {
        _targetPosePhysics->transform()->SetLocalPositionAndRotation(vb::Vector3::zero(), vb::Quaternion::identity());
        _targetPosePhysics->ForgetLastAttempt();
    }
}

void HumanoidOutfit::PreviewMode() {
    if (_puppet) _puppet->SetMode(vb::PuppetMode::Disabled);
    if (_targetPosePhysics) _targetPosePhysics->Reset();
    if (_animatorContainer) _animatorContainer->SetLocalPosition(vb::Vector3::zero());
    if (vb::Transform* model = AnimatedModel()) model->SetLocalPosition(vb::Vector3::zero());
}

void HumanoidOutfit::OnDestroy() {
    for (auto& t : _weightTweens) t->Kill();
    _weightTweens.clear();
}

// ---------------------------------------------------------------- per frame and step

void HumanoidOutfit::Update() {
    Character* c = character();
    if (c && !c->LevelComplete() && c->Alive()) SlideUpdate();
    if (_initiated && _playerConfig) SetRightArmMappingWeight(_playerConfig->TuckRightArmMappingWeight);
}

void HumanoidOutfit::LateUpdate() {
    if (!_isAttachedToVessel || !_activeVessel) return;
    if (vb::Transform* model = AnimatedModel())
        model->SetPositionAndRotation(_activeVessel->AnimationAttachmentPosition(),
                                      _activeVessel->PelvisAttachmentRotation());
}

void HumanoidOutfit::FixedUpdate() {
    if (!_initiated) return;
    // A pelvis that the puppet let move since the last lock (a vessel's release) is held from now on.
    if (_pelvisLockPending && _ragdollPelvis && !_ragdollPelvis->isKinematic()) LockMovementToSingleAxis();
    vb::Vector3 com = GetCenterOfMass();
    float dt = vb::Time::fixedDeltaTime();
    if (dt > 0) _centerOfMassVelocity = (com - _centerOfMassLastFrame) / dt;
    _centerOfMassLastFrame = com;
}

// ---------------------------------------------------------------- whole body

void HumanoidOutfit::ActivateRagdoll() {
    _puppet->SetMode(vb::PuppetMode::Active);
    _puppet->SetMuscleSpring(1000);
    _puppet->SetMappingWeight(1);
    _puppet->SetPinWeight(0);
    LockMovementToSingleAxis();
}

void HumanoidOutfit::ShootRagdoll(const vb::Vector3& velocity, bool zeroAngularVelocity) {
    for (vb::Rigidbody* rb : _ragdollRigidbodies) {
        rb->SetVelocity(velocity);
        if (zeroAngularVelocity) rb->SetAngularVelocity(vb::Vector3::zero());
        rb->SetUseGravity(true);
    }
}

void HumanoidOutfit::FreezeRagdoll() {
    for (vb::Rigidbody* rb : _ragdollRigidbodies) {
        rb->SetVelocity(vb::Vector3::zero());
        rb->SetAngularVelocity(vb::Vector3::zero());
        rb->SetUseGravity(false);
    }
}

void HumanoidOutfit::ToggleRagdollGravity(bool gravity) {
    for (vb::Rigidbody* rb : _ragdollRigidbodies) rb->SetUseGravity(gravity);
}

void HumanoidOutfit::ApplyForceToAllRB(const vb::Vector3& force, vb::ForceMode mode) {
    for (vb::Rigidbody* rb : _ragdollRigidbodies) rb->AddForce(force, mode);
}

void HumanoidOutfit::DampenVelocity(float dampen) {
    for (vb::Rigidbody* rb : _ragdollRigidbodies) rb->SetVelocity(rb->velocity() * (1 - dampen));
}

void HumanoidOutfit::DampenAngular(float angularDampen) {
    for (vb::Rigidbody* rb : _ragdollRigidbodies)
        if (!rb->isKinematic()) rb->SetAngularVelocity(rb->angularVelocity() * (1 - angularDampen));
}

void HumanoidOutfit::MultiplyMass(float multiplier) {
    for (vb::Rigidbody* rb : _ragdollRigidbodies) rb->SetMass(rb->mass() * multiplier);
}

void HumanoidOutfit::DampenPelvisVelocity(const vb::Vector3& damping) {
    if (!_ragdollPelvis) return;
    _ragdollPelvis->SetVelocity(vb::Vector3::Scale(_ragdollPelvis->velocity(), vb::Vector3::one() - damping));
}

void HumanoidOutfit::ModifyPelvisVelocity(float speed) {
    if (!_ragdollPelvis) return;
    vb::Vector3 v = _ragdollPelvis->velocity();
    float m = v.magnitude();
    _ragdollPelvis->SetVelocity(m > 0.00001f ? v / m * speed : vb::Vector3::zero());
}

void HumanoidOutfit::LockMovementToSingleAxis() {
    vb::Rigidbody* pelvis = _ragdollPelvis.get();
    if (!pelvis) return;
    // Rotation freezes of a body hold world axes, so they would let only a figure facing +z turn freely.
    // The pelvis instead has no give about its own y and z axes: an inertia of zero there is an infinite
    // one, so no muscle, contact or spin drive turns it about them (the solver hands their reaction to
    // the rest of the body), while about its own x axis it keeps the inertia its colliders give it. The
    // axes are the pelvis's own wherever it is turned, also when something sets its rotation by hand.
    pelvis->SetConstraints(vb::RigidbodyConstraints::None);
    if (pelvis->isKinematic()) {
        // Nothing turns a kinematic body; the lock takes hold once the puppet lets it move.
        _pelvisLockPending = true;
        return;
    }
    _pelvisLockPending = false;
    // The world takes the changes made so far (the puppet letting the bodies move) before the inertia is
    // read and set, on every flight alike: the first flight's measure must not put them through in
    // another order than later flights do, or the bodies would be solved in another order.
    vb::PhysicsWorld::Get().SyncStructure();
    if (_pelvisInertiaXPerKg <= 0) {
        // The colliders' inertia is diagonal in its own frame; about the pelvis's x axis it is the sum
        // of each principal moment times the square of that axis's x component.
        const vb::Vector3 d = pelvis->inertiaTensor();
        const vb::Quaternion r = pelvis->inertiaTensorRotation();
        const vb::Vector3 a = r * vb::Vector3::right(), b = r * vb::Vector3::up(), c = r * vb::Vector3::forward();
        const float ix = d.x * a.x * a.x + d.y * b.x * b.x + d.z * c.x * c.x;
        if (ix <= 0 || pelvis->mass() <= 0) return;
        _pelvisInertiaXPerKg = ix / pelvis->mass();
    }
    const vb::Vector3 locked(_pelvisInertiaXPerKg * pelvis->mass(), 0, 0);
    if (!(pelvis->inertiaTensor() == locked) || !(pelvis->inertiaTensorRotation() == vb::Quaternion::identity()))
        pelvis->SetInertiaTensor(locked);
    // A spin it already has about other axes goes; the one about its own x axis stays.
    const vb::Vector3 x = pelvis->rotation() * vb::Vector3::right();
    pelvis->SetAngularVelocity(x * vb::Vector3::Dot(pelvis->angularVelocity(), x));
}

bool HumanoidOutfit::PelvisTurnsOnlyAboutItsOwnX() const {
    const vb::Rigidbody* pelvis = _ragdollPelvis.get();
    if (!pelvis || _pelvisInertiaXPerKg <= 0) return false;
    const vb::Vector3 i = pelvis->inertiaTensor();
    return i.x > 0 && i.y == 0 && i.z == 0 && pelvis->inertiaTensorRotation() == vb::Quaternion::identity() &&
           (static_cast<int>(pelvis->constraints()) & static_cast<int>(vb::RigidbodyConstraints::FreezeRotation)) == 0;
}

void HumanoidOutfit::SetMuscleWeight(float weight) {
    if (_puppet) _puppet->SetMuscleWeight(weight);
}

void HumanoidOutfit::SetShouldersMuscleWeight(float weight) {
    for (vb::Muscle* m : {_leftUpperArmMuscle, _rightUpperArmMuscle})
        if (m) m->props.muscleWeight = weight;
}

void HumanoidOutfit::SetRightArmMappingWeight(float weight) {
    for (vb::Transform* bone : {_rightHandTransform.get(), _rightUpperArmTransform.get(), _rightLowerArmTransform.get()}) {
        vb::Muscle* m = MuscleOf(bone);
        if (!m) {
            vb::Log::Error("Cant find muscle for transform " + (bone ? bone->gameObject()->name() : std::string("None")));
            continue;
        }
        m->props.mappingWeight = weight;
    }
}

void HumanoidOutfit::SetKilled() {
    AllowLegCollisions(true);
    SetMuscleWeight(0.5f);
}

void HumanoidOutfit::AllowHeadCollision(bool allow) {
    if (_headMuscle && _headMuscle->rigidbody()) _headMuscle->rigidbody()->SetDetectCollisions(allow);
}

void HumanoidOutfit::AllowLegCollisions(bool allow) {
    for (vb::Transform* bone : {_leftUpperLegTransform.get(), _leftLowerLegTransform.get(),
                                _rightUpperLegTransform.get(), _rightLowerLegTransform.get()})
        if (vb::Muscle* m = MuscleOf(bone); m && m->rigidbody()) m->rigidbody()->SetDetectCollisions(allow);
}

// ---------------------------------------------------------------- queries

vb::Vector3 HumanoidOutfit::GetCenterOfMass() const {
    vb::Vector3 sum;
    float mass = 0;
    for (vb::Rigidbody* rb : _ragdollRigidbodies) {
        sum += rb->worldCenterOfMass() * rb->mass();
        mass += rb->mass();
    }
    if (mass <= 0) return _centerOfMassTransform ? _centerOfMassTransform->position() : transform()->position();
    return sum / mass;
}

vb::Vector3 HumanoidOutfit::TravellingDirection() const {
    if (!_ragdollPelvis) return vb::Vector3::zero();
    vb::Vector3 v = _ragdollPelvis->velocity();
    return v.magnitude() > 0.00001f ? v.normalized() : vb::Vector3::zero();
}

vb::Vector3 HumanoidOutfit::RagdollUp() const {
    return _ragdollPelvis ? _ragdollPelvis->transform()->up() : vb::Vector3::up();
}

bool HumanoidOutfit::IsPelvisRightFlipped() const {
    Character* c = character();
    if (!_ragdollPelvis || !c) return false;
    vb::Vector3 right = c->AxisHelperYFuture()->rotation() * vb::Vector3::right();
    return vb::Vector3::Dot(_ragdollPelvis->transform()->right(), right) < 0;
}

bool HumanoidOutfit::IsLandingRotationValidForLand() const {
    Character* c = character();
    if (!_ragdollPelvis || !c || !_playerConfig) return false;
    float a = vb::Vector3::SignedAngle(_ragdollPelvis->transform()->up(), vb::Vector3::up(), c->AxisHelperY()->right());
    return a > _playerConfig->LandingAngleMin && a < _playerConfig->LandingAngleMax;
}

vb::Vector3 HumanoidOutfit::RightHandPalmPosition() const {
    if (!_initiated || !_rightHandMuscle || !_rightHandMuscle->rigidbody())
        return _rightHandTransform ? _rightHandTransform->position() : transform()->position();
    vb::Transform* t = _rightHandMuscle->transform();
    vb::Vector3 o = _catalogCharacterConfig ? _catalogCharacterConfig->RightHandPalmCenterOffset : vb::Vector3::zero();
    return t->position() + (t->right() * o.x + t->up() * o.y + t->forward() * o.z) * 0.1f;
}

vb::Vector3 HumanoidOutfit::LeftHandPalmPosition() const {
    if (!_initiated || !_leftHandMuscle || !_leftHandMuscle->rigidbody())
        return _leftHandTransform ? _leftHandTransform->position() : transform()->position();
    vb::Transform* t = _leftHandMuscle->transform();
    vb::Vector3 o = _catalogCharacterConfig ? _catalogCharacterConfig->LeftHandPalmCenterOffset : vb::Vector3::zero();
    return t->position() + (t->right() * o.x + t->up() * o.y + t->forward() * o.z) * 0.1f;
}

// ---------------------------------------------------------------- hoop, vessel, landing

void HumanoidOutfit::SelfCorrect(float force, float leanAmount) {
    if (!_ragdollPelvis) return;
    vb::Transform* p = _ragdollPelvis->transform();
    vb::Vector3 target = p->up() - p->forward() * leanAmount;
    vb::Quaternion q = vb::Quaternion::FromToRotation(target, vb::Vector3::up());
    _ragdollPelvis->AddTorque(vb::Vector3(q.x, q.y, q.z) * force * (_ragdollPelvis->mass() / 10.0f), vb::ForceMode::Force);
}

void HumanoidOutfit::Land(const vb::Vector3& position, bool /*slice*/) {
    Character* c = character();
    if (c && c->Landed()) return;
    if (!_initiated) return;
    PlayLandingAnimation();
    _targetPosePhysics->transform()->SetPosition(position);
    _targetPosePhysics->transform()->SetUp(vb::Vector3::up());
    AnimatedModel()->SetLocalPositionAndRotation(vb::Vector3::zero(), vb::Quaternion::identity());
    if (c) _animatorContainer->SetForward(c->AxisHelperY()->forward());
    PlayLandingAnimation();
    _targetPosePhysics->EnablePhysics(_ragdollPelvis ? _ragdollPelvis->velocity() : vb::Vector3::zero());

    for (auto& t : _weightTweens) t->Kill();
    _weightTweens.clear();
    vb::Ref<vb::Puppet> puppet = _puppet;
    float mappingTime = _playerConfig ? _playerConfig->LandingMappingWeightTime : 2.0f;
    float pinTime = _playerConfig ? _playerConfig->LandingPinWeightTime : 2.0f;
    auto mapping = vb::Tween::To<float>([] { return 0.0f; },
                                        [puppet](const float& t) {
                                            if (puppet) puppet->SetMappingWeight(1 - t);
                                        },
                                        1.0f, mappingTime);
    mapping->SetTarget(static_cast<vb::Object*>(this));
    auto pin = vb::Tween::To<float>([] { return 0.0f; },
                                    [puppet](const float& p) {
                                        if (puppet) puppet->SetPinWeight(p);
                                    },
                                    1.0f, pinTime);
    pin->SetTarget(static_cast<vb::Object*>(this));
    _weightTweens.push_back(mapping);
    _weightTweens.push_back(pin);
    vb::StartRoutine(this, LandRoutine());
}

vb::Routine HumanoidOutfit::LandRoutine() {
    float elapsed = 0;
    for (;;) {
        Character* c = character();
        if (!(elapsed < 2.0f && c && c->IsGameInProgress())) break;
        co_await vb::NextFrame();
        elapsed += vb::Time::deltaTime();
    }
    Character* c = character();
    if (c && c->Jumped() && c->LevelComplete()) PlayFistBumpAnimation();
}

void HumanoidOutfit::GrabOntoHoop(IHoopGrabPoints* hoop, bool leftHand, bool rightHand, bool rotateHandCenter) {
    Character* c = character();
    if (!hoop || !c) return;
    vb::Vector3 center = hoop->HoopCenter();
    vb::Vector3 forward = c->AxisHelperY()->forward();
    if (rotateHandCenter)
        if (vb::Transform* hpc = hoop->HandPointCenter()) hpc->SetRotation(vb::Quaternion::LookRotation(-forward, hpc->up()));
    vb::Vector3 leftPos = hoop->GetLeftHandGrabPosition(forward);
    vb::Vector3 rightPos = hoop->GetRightHandGrabPosition(forward);
    if (IsPelvisRightFlipped()) std::swap(leftPos, rightPos);
    auto place = [&](vb::ConfigurableJoint* joint, const vb::Vector3& at) {
        if (!joint) return;
        joint->transform()->SetPosition(at);
        vb::Vector3 d = center - at;
        if (d.magnitude() >= 0.00001f) joint->transform()->SetForward(d.normalized());
    };
    if (leftHand) {
        place(c->LeftHandJoint(), leftPos);
        GrabOntoPoints(c->LeftHandJoint(), nullptr, nullptr);
    }
    if (rightHand) {
        place(c->RightHandJoint(), rightPos);
        GrabOntoPoints(nullptr, c->RightHandJoint(), nullptr);
    }
    PlayGrabbedHoopClip();
}

void HumanoidOutfit::GrabOntoPoints(vb::ConfigurableJoint* left, vb::ConfigurableJoint* right, vb::Collider* /*grab*/) {
    auto grab = [&](vb::ConfigurableJoint* joint, vb::Muscle* hand, bool isLeft) {
        if (!joint) return;
        (isLeft ? _isGrabbingLeftHand : _isGrabbingRightHand) = true;
        if (_outfitIK) {
            if (isLeft)
                _outfitIK->SetLeftArmTarget(joint->transform()->position());
            else
                _outfitIK->SetRightArmTarget(joint->transform()->position());
        }
        // Taking the rim again with the hand that holds it keeps the hold: a new connection would rebuild
        // the joint at the hand's current pose and let the figure slip.
        vb::Rigidbody* body = hand ? hand->rigidbody() : nullptr;
        if (joint->connectedBody() != body) joint->SetConnectedBody(body);
        joint->angularZMotion = vb::ConfigurableJointMotion::Locked;
        joint->angularYMotion = vb::ConfigurableJointMotion::Locked;
        joint->ApplyLimits();
    };
    grab(left, _leftHandMuscle, true);
    grab(right, _rightHandMuscle, false);
    PlayGrabbedHoopClip();
}

void HumanoidOutfit::ReleaseLeftHand() {
    _isGrabbingLeftHand = false;
    if (Character* c = character(); c && c->LeftHandJoint()) c->LeftHandJoint()->SetConnectedBody(nullptr);
}

void HumanoidOutfit::ReleaseRightHand() {
    _isGrabbingRightHand = false;
    if (Character* c = character(); c && c->RightHandJoint()) c->RightHandJoint()->SetConnectedBody(nullptr);
}

void HumanoidOutfit::AttachToVessel(IVesselRide* vessel) {
    if (!vessel || vessel->Detached()) return;
    _isAttachedToVessel = true;
    _activeVessel = vessel;
    _puppet->SetMode(vb::PuppetMode::Kinematic);
    vessel->Attach(this);
}

void HumanoidOutfit::DetachFromVessel() {
    _isAttachedToVessel = false;
    _activeVessel = nullptr;
    _puppet->SetMode(vb::PuppetMode::Active);
}

// ---------------------------------------------------------------- slide

void HumanoidOutfit::SlideUpdate() {
    if (!_isOnSlide || !_activeSlide || !_initiated || !_ragdollPelvis) return;
    Character* c = character();
    ISlideRide* slide = _activeSlide;
    vb::Vector3 v = slide->GetFireVelocity(GetCenterOfMass());
    float p = slide->ProjectFraction(_pelvisTransform->position());
    float pelvisSpeed = _ragdollPelvis->velocity().magnitude();
    if (slide->ModifyPlayerVelocityToReachNextTarget() && pelvisSpeed < v.magnitude() * p)
        ModifyPelvisVelocity(v.magnitude() * p);
    if (p == 1.0f) {
        c->ReachedEndOfSlide();
        slide->ToggleSlideCollision(false);
        _isOnSlide = false;
    }
    vb::Vector3 forward = c->AxisHelperY()->forward();
    vb::Vector3 at = _ragdollPelvis->position();
    float turn = slide->GetTurnAmountOnSlide(forward, at);
    vb::Vector3 axis = slide->GetForwardPositionFromOffset(forward, at, std::fabs(turn) * _gameConfig->SlideCharacterTurnAxisOffset);
    float roll = std::clamp(turn * _gameConfig->SlideCharacterTilting, -_gameConfig->SlideCharacterTiltingMax,
                            _gameConfig->SlideCharacterTiltingMax);
    vb::Quaternion rotation = vb::Quaternion::LookRotation(axis, vb::Quaternion::AngleAxis(roll, axis) * vb::Vector3::up());
    c->ChangeAxis(rotation, nullptr, _gameConfig->SlideAxisEasing, _gameConfig->SlideAxisEasing);

    if (_ragdollPelvis->velocity().magnitude() < _gameConfig->MinimumSlideMagnitude) {
        if (_slideKillTimer > 0) _slideKillTimer -= vb::Time::deltaTime();
        if (_slideKillTimer <= 0) {
            _lastFailObjectName = "Slide";
            c->Kill(InjuryType::Body, 1.0f);
            if (_soundController)
                _soundController->PlayInjury(static_cast<int>(InjuryType::Body), static_cast<int>(InjuryIntensity::Low), name());
        }
    } else {
        _slideKillTimer = _gameConfig->IdleSlideKillTimer;
    }
}

// ---------------------------------------------------------------- contacts

bool HumanoidOutfit::CharacterReadyForCollision() const {
    Character* c = character();
    return c && c->Alive() && !(c->TimeSinceJump() < 0.5f) && !IsGrabbing() && !c->Landed() && c->Jumped();
}

void HumanoidOutfit::HandleDeadlyHit(const vb::Collision& collision, InjuryType type) {
    Character* c = character();
    vb::GameObject* other = collision.gameObject();
    _lastFailObjectName = other ? other->name() : std::string();
    c->Kill(type, 1.0f);
    if (c->IsLevelComplete() || c->IsApproachingVessel() || _isAttachedToVessel) return;
    InjuryIntensity intensity = _playerConfig ? _playerConfig->DefineInjuryIntensity(collision.impulse().magnitude())
                                              : InjuryIntensity::Low;
    if (_soundController) _soundController->PlayInjury(static_cast<int>(type), static_cast<int>(intensity), name());
}

// The figure's own limbs are not something it can crash into.
bool HumanoidOutfit::IsOwnBody(const vb::Collision& collision) const {
    vb::Rigidbody* other = collision.rigidbody();
    return other && std::find(_ragdollRigidbodies.begin(), _ragdollRigidbodies.end(), other) != _ragdollRigidbodies.end();
}

void HumanoidOutfit::OnHeadCollision(const vb::Collision& collision) {
    if (!CharacterReadyForCollision() || IsOwnBody(collision)) return;
    vb::GameObject* other = collision.gameObject();
    if (_gameConfig && other && !_gameConfig->TagKillsPlayer(other->tag())) return;
    HandleDeadlyHit(collision, InjuryType::Head);
}

void HumanoidOutfit::OnLegCollision(const vb::Collision& collision) {
    if (!CharacterReadyForCollision() || !character()->IsGameInProgress() || IsOwnBody(collision)) return;
    vb::GameObject* other = collision.gameObject();
    if (_gameConfig && other && !_gameConfig->TagKillsPlayer(other->tag())) return;
    HandleDeadlyHit(collision, InjuryType::Legs);
}

void HumanoidOutfit::OnPelvisCollider(vb::Collider* other) {
    if (!other || !CharacterReadyForCollision()) return;
    const std::string& tag = other->gameObject()->tag();
    if (tag == "Slide") {
        vb::Rigidbody* body = other->attachedRigidbody();
        vb::GameObject* owner = body ? body->gameObject() : other->gameObject();
        auto* trigger = owner->GetComponent<ISlideTrigger>();
        if (!trigger) {
            vb::Log::Error("Slide Generator component not found!");
            return;
        }
        _isOnSlide = true;
        ToggleRagdollGravity(true);
        _activeSlide = trigger->Slide();
    } else if (tag == "Pipe") {
        _isInPipe = true;
        vb::Log::Error("InPipe");
    } else if (tag == "Coin") {
        if (auto* coin = other->gameObject()->GetComponent<ICoinPickup>(); coin && !coin->HasBeenHit()) coin->Hit();
    }
}

void HumanoidOutfit::OnPelvisColliderExit(vb::Collider* other) {
    if (!other) return;
    const std::string& tag = other->gameObject()->tag();
    if (tag == "Slide" && _activeSlide)
        _activeSlide->ToggleSlideCollision(true);
    else if (tag == "Pipe")
        _isInPipe = false;
}

// ---------------------------------------------------------------- poses

const std::string& HumanoidOutfit::Either(const std::string& own, const std::string& fallback) {
    return own.empty() ? fallback : own;
}

vb::ClipPlayback* HumanoidOutfit::PlayPose(const std::string& clip, float fade, int layer,
                                           std::function<float(float)> curve, float speed) {
    if (!_clipPlayer) return nullptr;
    if (clip.empty()) {
        vb::Log::Warning("HumanoidOutfit '" + name() + "': no clip for this pose");
        return nullptr;
    }
    vb::ClipPlayback* p = _clipPlayer->Play(clip, fade, layer, std::move(curve));
    if (p && speed >= 0) p->SetSpeed(speed);
    return p;
}

namespace {
const std::string kNone;
}

#define PC(field) (_playerConfig ? _playerConfig->field : kNone)

void HumanoidOutfit::PlayLeaningAnimation() { PlayPose(Either(_leaningClip, PC(LeaningClip)), 0.75f, 0, CircOut, 0); }

void HumanoidOutfit::PlayCrouchAnimation() {
    PlayPose(_leaningClip.empty() ? PC(LeaningClip) : _crouchClip, 0.75f, 0, CircOut, 0);
}

void HumanoidOutfit::PlayJumpAnimation() { PlayPose(Either(_releasedClip, PC(ReleasedClip)), 0.15f, 0, CircInOut, 0); }

void HumanoidOutfit::PlayTuckAnimation() {
    Character* c = character();
    float switchDistance = _playerConfig ? _playerConfig->TuckSliceSwitchDistance : 5.0f;
    if (c && c->DistanceToLandingSpotFlat() <= switchDistance)
        PlayPose(_sliceLandClip, _playerConfig ? _playerConfig->TuckSliceSwitchTransitionTime : 1.0f, 0, nullptr, 0);
    else
        PlayPose(Either(_flipClip, PC(FlipClip)), _playerConfig ? _playerConfig->TuckAnimationSpeed : 0.5f, 0, CircOut, 0);
}

void HumanoidOutfit::PlayReleaseAnimation() {
    PlayPose(Either(_releasedClip, PC(ReleasedClip)), _playerConfig ? _playerConfig->StretchedAnimationSpeed : 0.5f, 0,
             CircOut, 0);
}

void HumanoidOutfit::PlayPostTrampoline() {
    vb::Ref<vb::ClipPlayer> player = _clipPlayer;
    if (auto* p = PlayPose(_postTrampolineClip, 0.1f, 1, nullptr, 0.6f))
        p->SetEndAction([player] {
            if (player) player->FadeLayer(1, 0, 0.5f);
        });
}

void HumanoidOutfit::PlayWormhole() { PlayPose(_wormholeClip, 1.0f, 0, nullptr, 0.9f); }

void HumanoidOutfit::PlayVesselClip(IVesselRide* vessel) {
    if (vessel) PlayPose(vessel->AnimationClip(), vessel->AnimationTransitionSpeed(), 0, nullptr, 0);
}

void HumanoidOutfit::PlayInjuryAnimation(InjuryType type) {
    switch (type) {
        case InjuryType::Head:
            PlayPose(_injuryHeadClip3, 0.5f, 0, nullptr, 0.5f);
            break;
        case InjuryType::Legs:
            PlayPose(_injuryLegClip, 0.5f, 0, nullptr, kKeepSpeed);
            break;
        case InjuryType::None:
        case InjuryType::Body:
            PlayPose(_injuryBodyClip, 0.5f, 0, nullptr, kKeepSpeed);
            break;
    }
}

void HumanoidOutfit::PlayGrabbedHoopClip() { PlayPose(Either(_grabbedHoopClip, PC(GrabbedHoopClip)), 0.5f, 0, nullptr, 0); }

void HumanoidOutfit::PlayDropFromHoopAnimation() {
    PlayPose(Either(_dropFromHoopClip, PC(ReleasedClip)), 0.5f, 0, nullptr, kKeepSpeed);
}

void HumanoidOutfit::ResetToIdlePose() { PlayPose(_holdingWeaponIdleClip, 0, 0, nullptr, 0); }

void HumanoidOutfit::PlayHoldingWeaponIdle() { PlayPose(_holdingWeaponIdleClip, 0.5f, 0, nullptr, 0); }

void HumanoidOutfit::PlayBreathingIdle() { PlayPose(_breathingIdleClip, 0.5f, 0, nullptr, kKeepSpeed); }

void HumanoidOutfit::PlayLandingAnimation(std::function<void()> onComplete) {
    auto* p = PlayPose(_landingClip, 0.5f, 0, nullptr, kKeepSpeed);
    if (p && onComplete) p->SetEndAction(std::move(onComplete));
}

void HumanoidOutfit::PlaySliceAnimation(std::function<void()> onComplete) {
    auto* p = PlayPose(_sliceLandClip, _playerConfig ? _playerConfig->SliceAnimationDuration : 0.5f, 0, CircInOut, kKeepSpeed);
    if (p && onComplete) p->SetEndAction(std::move(onComplete));
}

void HumanoidOutfit::PlayStandUpAnimation(std::function<void()> onComplete) {
    auto* p = PlayPose(_standUpClip, 0.5f, 0, nullptr, kKeepSpeed);
    if (p && onComplete) p->SetEndAction(std::move(onComplete));
}

void HumanoidOutfit::PlayStandUpFromLieingFaceDownAnimation() {
    PlayPose(_standUpFromFaceDownClip, 1.0f, 0, CircInOut, kKeepSpeed);
}

void HumanoidOutfit::PlayDanceAnimation() { PlayPose(_danceClip, 2.0f, 0, SineInOut, kKeepSpeed); }

void HumanoidOutfit::PlayDabAnimation() { PlayPose(Either(_dabClip, PC(DabClip)), 0.5f, 0, nullptr, kKeepSpeed); }

void HumanoidOutfit::PlayFistBumpAnimation() {
    vb::Ref<HumanoidOutfit> self(this);
    if (auto* p = PlayPose(_fistBumpClip, 0.3f, 0, nullptr, kKeepSpeed))
        p->SetEndAction([self] {
            if (self) self->PlayBreathingIdle();
        });
}

void HumanoidOutfit::PlayWalk() {
    PlayPose(Either(_walkClip, PC(WalkClip)), 0.25f, 0, nullptr, (_playerConfig ? _playerConfig->WalkSpeed : 2.0f) * 0.5f);
}

void HumanoidOutfit::PlayRun() {
    PlayPose(Either(_runClip, PC(RunClip)), 0.25f, 0, nullptr, _playerConfig ? _playerConfig->RunSpeed : 1.0f);
}

void HumanoidOutfit::Celebrate() {
    vb::Ref<HumanoidOutfit> self(this);
    if (auto* p = PlayPose(Either(_celebrateClip, PC(CelebrateClip)), 0, 0, nullptr, kKeepSpeed))
        p->SetEndAction([self] {
            if (self) self->PlayHoldingWeaponIdle();
        });
}

void HumanoidOutfit::JustEquiped() {
    vb::Ref<HumanoidOutfit> self(this);
    if (auto* p = PlayPose(Either(_equipedClip, PC(EquipedClip)), 0.5f, 0, nullptr, kKeepSpeed))
        p->SetEndAction([self] {
            if (self) self->PlayHoldingWeaponIdle();
        });
}

#undef PC

// ---------------------------------------------------------------- cosmetic items

void HumanoidOutfit::SetItemActive(int index, bool active) {
    if (!_itemsObjs) return;
    // A damaged stored index must not reach past the holder's children.
    if (index < 0 || index >= _itemsObjs->childCount()) {
        vb::Log::Error("HumanoidOutfit '" + name() + "': no cosmetic item " + std::to_string(index) + " (the holder has " +
                       std::to_string(_itemsObjs->childCount()) + ")");
        return;
    }
    _itemsObjs->GetChild(index)->gameObject()->SetActive(active);
}

void HumanoidOutfit::Select_Item(int index) {
    Unselect_items();
    SetItemActive(index, true);
}

void HumanoidOutfit::Unselect_items() {
    if (!_itemsObjs) return;
    for (int i = 0; i < _itemsObjs->childCount(); ++i) _itemsObjs->GetChild(i)->gameObject()->SetActive(false);
}

void HumanoidOutfit::Add_Item_FromShop(int index) {
    vb::Log::Info("activate : " + std::to_string(index));
    SetItemActive(index, true);
}

void HumanoidOutfit::Reset_items() {
    if (!_itemsObjs) return;
    Unselect_items();
    if (vb::StoredSettings::HasKey("selectItems")) CreateAndActivateItem(vb::StoredSettings::GetInt("selectItems"));
}

void HumanoidOutfit::CreateAndActivateItem(int index) { SetItemActive(index, true); }

void HumanoidOutfit::Unselect_Item(int index) { SetItemActive(index, false); }

}  // namespace Pellow
