// Building the HumanoidOutfit's rig for a character and putting it back for a new attempt.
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

// ---------------------------------------------------------------- set-up

vb::Routine HumanoidOutfit::Init(Character* character, CatalogCharacterConfig* entry) {
    // Set-up spans several frames, so the outfit may be destroyed while the routine is suspended.
    // This reference is tested after every wait, before any member is touched again.
    vb::Ref<HumanoidOutfit> self(this);
    _character = character;
    _catalogCharacterConfig = entry;
    _soundController = ServiceLocator::Service<SoundController>::Get();
    if (ConfigFinder* configs = ConfigFinder::Instance()) {
        _playerConfig = configs->PlayerConfig();
        _gameConfig = configs->GameConfig();
        _debugConfig = configs->DebugConfig();
    }
    // Bone references have to be filled in before this point is passed: the puppet and clip player
    // checked next, and every MuscleOf call below, depend on them.
    ResolveModelReferences();
    if (!_puppet || !_clipPlayer) {
        vb::Log::Error("HumanoidOutfit '" + name() + "' has no puppet or no clip player and cannot be set up");
        co_return;
    }
    _animator = _clipPlayer->animator();
    // The bodies are held kinematic while relays, joints and layers are being set up, so physics
    // does not move the figure in the meantime.
    _puppet->SetMode(vb::PuppetMode::Kinematic);

    // Props placed at the hand in the model stay hidden; held props are the figure's.
    if (_heldPropPoint)
        for (int i = 0; i < _heldPropPoint->childCount(); ++i) _heldPropPoint->GetChild(i)->gameObject()->SetActive(false);

    // The wait captures its own reference to the puppet rather than `this`. A puppet that
    // disappears also ends the wait, and the check after it then stops the set-up instead of
    // waiting forever.
    vb::Ref<vb::Puppet> puppet = _puppet;
    auto puppetReady = [puppet] { return !puppet || puppet->initiated(); };
    co_await vb::WaitUntil(std::move(puppetReady));
    if (!self || !_puppet) co_return;

    // A leg bone with no muscle or no body is skipped, so this list can hold fewer than four
    // relays. The toes get none of their own.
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
    // `pelvis` cannot be null here, because the pelvis body tested above was taken from it.
    _pelvisJoint = pelvis->joint();
    // The search starts at the pelvis body, so it has to follow its assignment. The layer and
    // settings steps at the end of set-up work on the lists it fills.
    FindRagdollRigidBodies();
    // The pelvis relay is bound to trigger enter and exit, unlike the leg and head relays, which
    // report solid collisions.
    auto* pelvisRelay = _ragdollPelvis->gameObject()->AddComponent<RDCollisionDetector>();
    pelvisRelay->InitTrigger([this](vb::Collider* c) { OnPelvisCollider(c); },
                             [this](vb::Collider* c) { OnPelvisColliderExit(c); });

    // A missing head is logged but set-up carries on, whereas a missing pelvis ends it. Users of
    // the head muscle and its detector must therefore allow for null.
    _headMuscle = MuscleOf(_headTransform.get());
    if (_headMuscle && _headMuscle->rigidbody()) {
        auto* relay = _headMuscle->gameObject()->AddComponent<RDCollisionDetector>();
        relay->Init([this](const vb::Collision& c) { OnHeadCollision(c); });
        _headCollisionDetector = relay;
    } else {
        vb::Log::Error("No head transform passed into human outfit '" + name() + "'!");
    }

    // Any of these six may stay null when the model has no muscle for the bone, which is why the
    // loops over them test the pointer first.
    _leftUpperArmMuscle = MuscleOf(_leftUpperArmTransform.get());
    _rightUpperArmMuscle = MuscleOf(_rightUpperArmTransform.get());
    _leftLowerArmMuscle = MuscleOf(_leftLowerArmTransform.get());
    _rightLowerArmMuscle = MuscleOf(_rightLowerArmTransform.get());
    _leftHandMuscle = MuscleOf(_leftHandTransform.get());
    _rightHandMuscle = MuscleOf(_rightHandTransform.get());
    for (vb::Muscle* m : {_leftUpperArmMuscle, _rightUpperArmMuscle, _leftLowerArmMuscle, _rightLowerArmMuscle,
                          _leftHandMuscle, _rightHandMuscle})
        if (m && m->joint()) {
            // Projection pulls the two bodies of a joint back together when they drift apart, so
            // arms hauled on by a grab do not stretch visibly.
            m->joint()->projectionMode = vb::JointProjectionMode::PositionAndRotation;
            m->joint()->ApplyLimits();
        }

    vb::GameObject* ikObject = vb::GameObject::Create("IKSystem", gameObject()->scene());
    ikObject->transform()->SetParent(transform(), false);
    _outfitIK = ikObject->AddComponent<::Pellow::OutfitIK>();
    _outfitIK->Init(this);

    // The mask limits layer 1 to the listed bones, letting a clip there play over the legs while
    // another layer drives the rest. An empty list leaves the layer as it was.
    if (!_lowerBodyMask.empty()) _clipPlayer->SetLayerMask(1, _lowerBodyMask);

    _rootMotionRedirect = _animator->gameObject()->AddComponent<::Pellow::RootMotionRedirect>();
    _rootMotionRedirect->Init(this);

    // The lean pivot: a node between the model and its parent, so leaning turns the whole animated pose.
    vb::Transform* model = AnimatedModel();
    vb::GameObject* container = vb::GameObject::Create("AnimatorContainer", gameObject()->scene());
    // The container takes the model's parent before the model moves beneath it. In the opposite
    // order, model->parent() would be the container itself and the hierarchy would loop.
    container->transform()->SetParent(model->parent(), true);
    model->SetParent(container->transform(), true);
    model->SetLocalPosition(vb::Vector3::zero());
    _animatorContainer = container->transform();

    vb::GameObject* targetPose = vb::GameObject::Create("TargetPosePhysics", gameObject()->scene());
    targetPose->transform()->SetParent(transform(), false);
    targetPose->transform()->SetLocalPosition(vb::Vector3::zero());
    _targetPosePhysics = targetPose->AddComponent<::Pellow::TargetPosePhysics>();
    // This takes the lean pivot as its source, so the AnimatorContainer must already exist.
    _targetPosePhysics->Init(_animatorContainer.get(), _clipPlayer.get());
    targetPose->SetLayer(vb::Layers::NameToLayer("Character"));

    // The prop point gets a twin on the ragdoll. It has the same local offset and rotation but
    // hangs from the hand's muscle, so it follows the physical hand rather than the animated one.
    // If the parent bone has no muscle, the twin stays empty.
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
    // Taken before any flight has changed the bodies, so these are the values ForgetLastAttempt
    // goes back to.
    NoteRagdollBodySettings();

    co_await vb::NextFrame();
    if (!self) co_return;
    // Set last, after one more frame. Until then Reset does little more than straighten the lean
    // pivot, and ForgetLastAttempt returns at once.
    _initiated = true;
}

void HumanoidOutfit::NoteRagdollBodySettings() {
    // Entry i belongs to body i of _ragdollRigidbodies, so the notes must be taken again whenever
    // that list is rebuilt. The values are listed in the field order of BodySettings.
    _ragdollBodySettings.clear();
    for (vb::Rigidbody* rb : _ragdollRigidbodies)
        _ragdollBodySettings.push_back({rb->mass(), rb->drag(), rb->angularDrag(), rb->maxAngularVelocity(),
                                        rb->useGravity(), rb->detectCollisions()});
}

void HumanoidOutfit::RestoreRagdollBodySettings() {
    // With differing sizes the entries cannot be paired with bodies, for instance before the notes
    // are taken, so nothing is restored.
    if (_ragdollBodySettings.size() != _ragdollRigidbodies.size()) return;
    for (size_t i = 0; i < _ragdollRigidbodies.size(); ++i) {
        vb::Rigidbody* rb = _ragdollRigidbodies[i];
        const BodySettings& s = _ragdollBodySettings[i];
        // Only what differs is set: a setting that is already right leaves the body as it is.
        if (rb->mass() != s.mass) rb->SetMass(s.mass);
        // For example, a body noted with drag 0 that a flight left at 2 is set back to 0, while
        // one still at 0 is not touched.
        if (rb->drag() != s.drag) rb->SetDrag(s.drag);
        if (rb->angularDrag() != s.angularDrag) rb->SetAngularDrag(s.angularDrag);
        if (rb->maxAngularVelocity() != s.maxAngularVelocity) rb->SetMaxAngularVelocity(s.maxAngularVelocity);
        if (rb->useGravity() != s.useGravity) rb->SetUseGravity(s.useGravity);
        if (rb->detectCollisions() != s.detectCollisions) rb->SetDetectCollisions(s.detectCollisions);
    }
}

void HumanoidOutfit::FindRagdollRigidBodies() {
    // Both lists are emptied before the pelvis check, so without a pelvis they end up empty rather
    // than holding pointers from an earlier search.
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
    // The hands come last because a hand body in the list has just been given the ragdoll layer.
    // Swapping the steps would lose the hands' own layer.
    for (vb::Muscle* m : {_leftHandMuscle, _rightHandMuscle})
        if (m && m->gameObject()) m->gameObject()->SetLayer(hands);
}

void HumanoidOutfit::Reset(const vb::Vector3& position) {
    if (_animatorContainer) {
        // Tweens are matched by the address of their target. The cast to Object comes first
        // because a base class can sit at a different address from the Transform, and a bare void
        // pointer might then match nothing.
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
    // Without a game config the slide timer falls back to 3 seconds.
    _slideKillTimer = _gameConfig ? _gameConfig->IdleSlideKillTimer : 3.0f;
    // Stopped while they are still free: once kinematic they would keep the last flight's speed, which
    // the next attempt's start (a retry, or the next level) would read as the figure moving.
    for (vb::Rigidbody* rb : _ragdollRigidbodies) {
        rb->SetVelocity(vb::Vector3::zero());
        rb->SetAngularVelocity(vb::Vector3::zero());
    }
    _puppet->SetMode(vb::PuppetMode::Kinematic);
    _centerOfMassLastFrame = vb::Vector3::zero();
    if (_targetPosePhysics) {
        // The target pose object is moved back to the outfit's origin before its own reset runs.
        _targetPosePhysics->transform()->SetLocalPosition(vb::Vector3::zero());
        _targetPosePhysics->Reset();
    }
    // The idle pose goes on first, then the offsets of pivot and model are cleared, so nothing a
    // clip or a lean moved shifts the start position.
    ResetToIdlePose();
    _animatorContainer->SetLocalPosition(vb::Vector3::zero());
    AnimatedModel()->SetLocalPositionAndRotation(vb::Vector3::zero(), vb::Quaternion::identity());
    // The pelvis is kinematic here and has no inertia to read yet, so the lock is completed once
    // the pelvis moves.
    LockMovementToSingleAxis();
    // Blends left running from the last attempt's landing would fight the start pose.
    for (auto& t : _weightTweens) t->Kill();
    _weightTweens.clear();
    _puppet->SetMode(vb::PuppetMode::Kinematic);
    // Full weights hold the muscles to the start pose during the teleport. The mapping weight is
    // then blended from 1 down to 0 by the tween below.
    _puppet->SetMappingWeight(1);
    _puppet->SetPinWeight(1);
    _puppet->SetMuscleWeight(1);
    // The position comes from the caller but the facing from the character. Without a character,
    // as in the store's preview, the puppet is not teleported.
    if (Character* c = character()) _puppet->Teleport(position, c->transform()->rotation());
    AllowLegCollisions(true);
    vb::Ref<vb::Puppet> puppet = _puppet;
    // The blend lasts 0.1 seconds. Its callbacks hold a reference to the puppet instead of `this`,
    // and do nothing harmful if the puppet goes first.
    auto mapping = vb::Tween::To<float>([puppet] { return puppet ? puppet->mappingWeight() : 0.0f; },
                                        [puppet](const float& w) {
                                            if (puppet) puppet->SetMappingWeight(w);
                                        },
                                        0.0f, 0.1f);
    mapping->SetTarget(static_cast<vb::Object*>(this));
    // Kept in the list so that the next Reset or OnDestroy can end it early.
    _weightTweens.push_back(mapping);
    PlayHoldingWeaponIdle();
    const int hands = vb::Layers::NameToLayer("CharacterHands");
    for (vb::Muscle* m : {_leftHandMuscle, _rightHandMuscle})
        if (m && m->gameObject()) m->gameObject()->SetLayer(hands);
    _lastFailObjectName.clear();
    // Play may have moved bodies to other layers, so every attempt starts by putting them back.
    PutRagdollOnDefaultLayers();
}

void HumanoidOutfit::ForgetLastAttempt() {
    if (!_initiated) return;
    // Reset sets the weights of the puppet as a whole; the properties of single muscles that a
    // flight altered are put back here.
    _puppet->RestoreMuscleProps();
    RestoreRagdollBodySettings();
    // The clips of the last flight, where they stood and the bones they moved.
    if (_animator) _animator->Rewind();
    // The pelvis takes its turning lock again when the puppet next lets it move, as on the first flight.
    if (_ragdollPelvis) _ragdollPelvis->ResetInertiaTensor();
    if (_outfitIK) _outfitIK->Reset();
    _centerOfMassVelocity = vb::Vector3::zero();
    if (_targetPosePhysics) {
        // The rotation is cleared here as well; Reset clears the position alone.
        _targetPosePhysics->transform()->SetLocalPositionAndRotation(vb::Vector3::zero(), vb::Quaternion::identity());
        _targetPosePhysics->ForgetLastAttempt();
    }
}

void HumanoidOutfit::PreviewMode() {
    // There is no test of _initiated here, since a preview may be asked for before set-up is
    // finished. Each part is checked by itself instead.
    if (_puppet) _puppet->SetMode(vb::PuppetMode::Disabled);
    if (_targetPosePhysics) _targetPosePhysics->Reset();
    if (_animatorContainer) _animatorContainer->SetLocalPosition(vb::Vector3::zero());
    if (vb::Transform* model = AnimatedModel()) model->SetLocalPosition(vb::Vector3::zero());
}

void HumanoidOutfit::OnDestroy() {
    // A blend still running would otherwise go on changing the puppet's weight after the outfit is
    // gone.
    for (auto& t : _weightTweens) t->Kill();
    _weightTweens.clear();
}

}  // namespace Pellow
