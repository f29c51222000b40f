/*
 * Connects the animated model, the puppet's muscles and the ragdoll bodies of one figure. Awake
 * fills in missing bone references; after that, calls for the whole body loop over the shared list
 * of ragdoll rigidbodies, while calls for a limb go from a bone to its muscle. Each physics step
 * finishes a pelvis lock that had to wait, then derives the velocity of the centre of mass. The
 * pelvis body stands for the figure's direction, flip and landing angle, and its inertia keeps it
 * turning about one axis.
 */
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

HumanoidOutfit::HumanoidOutfit() : _lowerBodyMask{"LeftUpperLeg", "RightUpperLeg"} {}
HumanoidOutfit::~HumanoidOutfit() = default;

// One table ties each stored key to its member, so SetClip and Serialize accept the same names.
// The keys are the names in saved data: renaming one, even to mend its spelling, would detach the
// clips stored under it.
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

// An unknown role is logged and changes no clip.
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
    // The search starts at the clip player's node, so the names resolve to bones of the animated
    // model. That is why the clip player is looked up first; without one the search covers the
    // whole figure.
    vb::Transform* root = _clipPlayer ? _clipPlayer->transform() : transform();
    auto find = [&](vb::Ref<vb::Transform>& field, const char* bone) {
        // A reference set in the figure's own data wins; the lookup by name fills empty fields
        // alone.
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

// Gives null for a missing puppet or an unset bone, so callers can pass optional bones and test
// just the result.
vb::Muscle* HumanoidOutfit::MuscleOf(vb::Transform* bone) const {
    return (_puppet && bone) ? _puppet->GetMuscle(bone) : nullptr;
}

vb::Transform* HumanoidOutfit::GetHeadTransform() { return _headTransform.get(); }

// ---------------------------------------------------------------- per frame and step

void HumanoidOutfit::Update() {
    Character* c = character();
    // Sliding stops being updated as soon as the figure dies or the level is complete.
    if (c && !c->LevelComplete() && c->Alive()) SlideUpdate();
    // Written every frame from the config, so a weight set by another caller lasts only until the
    // next Update.
    if (_initiated && _playerConfig) SetRightArmMappingWeight(_playerConfig->TuckRightArmMappingWeight);
}

void HumanoidOutfit::LateUpdate() {
    // The model is placed in the late step so that the vessel's pose for this frame overrides what
    // the regular update did to it.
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
    // A finite difference between two steps: a centre that moved 0.1 in a step of 0.02 s gives a
    // speed of 5. With a zero step the last velocity stays.
    if (dt > 0) _centerOfMassVelocity = (com - _centerOfMassLastFrame) / dt;
    _centerOfMassLastFrame = com;
}

// ---------------------------------------------------------------- whole body

void HumanoidOutfit::ActivateRagdoll() {
    // The lock comes last, after the change of mode. If the pelvis is still kinematic by then, the
    // lock only marks itself as pending and FixedUpdate completes it.
    _puppet->SetMode(vb::PuppetMode::Active);
    _puppet->SetMuscleSpring(1000);
    _puppet->SetMappingWeight(1);
    _puppet->SetPinWeight(0);
    LockMovementToSingleAxis();
}

// All bodies get the same velocity, so the figure leaves as one piece with no pull between its
// joints. Gravity is switched on again because FreezeRagdoll may have switched it off.
void HumanoidOutfit::ShootRagdoll(const vb::Vector3& velocity, bool zeroAngularVelocity) {
    for (vb::Rigidbody* rb : _ragdollRigidbodies) {
        rb->SetVelocity(velocity);
        if (zeroAngularVelocity) rb->SetAngularVelocity(vb::Vector3::zero());
        rb->SetUseGravity(true);
    }
}

// Stops the bodies without making them kinematic, so contacts, muscles and forces can still move
// them afterwards. ShootRagdoll or ToggleRagdollGravity brings gravity back.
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
    // The share given is what is lost: 0.25 keeps three quarters of the velocity, 0 keeps all of
    // it and 1 stops the body. The loss is per call, so repeated calls compound.
    for (vb::Rigidbody* rb : _ragdollRigidbodies) rb->SetVelocity(rb->velocity() * (1 - dampen));
}

void HumanoidOutfit::DampenAngular(float angularDampen) {
    for (vb::Rigidbody* rb : _ragdollRigidbodies)
        if (!rb->isKinematic()) rb->SetAngularVelocity(rb->angularVelocity() * (1 - angularDampen));
}

// Scales the current mass, so calls compound: a factor of 2 is undone by a factor of 0.5. The
// pelvis inertia follows at the next LockMovementToSingleAxis, which multiplies its value per
// kilogram by the new mass.
void HumanoidOutfit::MultiplyMass(float multiplier) {
    for (vb::Rigidbody* rb : _ragdollRigidbodies) rb->SetMass(rb->mass() * multiplier);
}

void HumanoidOutfit::DampenPelvisVelocity(const vb::Vector3& damping) {
    if (!_ragdollPelvis) return;
    // Damps each world axis by its own share: (1, 0, 0.5) stops x, leaves y alone and halves z.
    _ragdollPelvis->SetVelocity(vb::Vector3::Scale(_ragdollPelvis->velocity(), vb::Vector3::one() - damping));
}

void HumanoidOutfit::ModifyPelvisVelocity(float speed) {
    if (!_ragdollPelvis) return;
    vb::Vector3 v = _ragdollPelvis->velocity();
    float m = v.magnitude();
    // Keeps the direction and replaces the speed. A pelvis at rest has no direction to keep, so it
    // stays at rest whatever speed is asked for.
    _ragdollPelvis->SetVelocity(m > 0.00001f ? v / m * speed : vb::Vector3::zero());
}

// Safe to repeat: the inertia is measured once and cached, and later calls only apply it again for
// the present mass.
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
    // Measured while the tensor is still the one from the colliders. After the lock it has been
    // overwritten, hence the cached value.
    if (_pelvisInertiaXPerKg <= 0) {
        // The colliders' inertia is diagonal in its own frame; about the pelvis's x axis it is the sum
        // of each principal moment times the square of that axis's x component.
        const vb::Vector3 d = pelvis->inertiaTensor();
        const vb::Quaternion r = pelvis->inertiaTensorRotation();
        const vb::Vector3 a = r * vb::Vector3::right(), b = r * vb::Vector3::up(), c = r * vb::Vector3::forward();
        // With r as identity this is simply d.x. If r is a quarter turn about z, the second
        // principal axis lies along x and the result is d.y.
        const float ix = d.x * a.x * a.x + d.y * b.x * b.x + d.z * c.x * c.x;
        // Without a usable moment or mass nothing is cached, so the next call measures again.
        if (ix <= 0 || pelvis->mass() <= 0) return;
        // Stored per kilogram to survive changes of mass: 0.5 at mass 10 is kept as 0.05, and
        // gives 1.0 once the mass is 20.
        _pelvisInertiaXPerKg = ix / pelvis->mass();
    }
    const vb::Vector3 locked(_pelvisInertiaXPerKg * pelvis->mass(), 0, 0);
    // The tensor is written only if it differs, which spares the body a needless change on
    // repeated locks.
    if (!(pelvis->inertiaTensor() == locked) || !(pelvis->inertiaTensorRotation() == vb::Quaternion::identity()))
        pelvis->SetInertiaTensor(locked);
    // A spin it already has about other axes goes; the one about its own x axis stays.
    const vb::Vector3 x = pelvis->rotation() * vb::Vector3::right();
    // Projects the spin onto the pelvis's x axis: with that axis at (1, 0, 0), a spin of (3, 4, 0)
    // becomes (3, 0, 0).
    pelvis->SetAngularVelocity(x * vb::Vector3::Dot(pelvis->angularVelocity(), x));
}

// Tests the state that LockMovementToSingleAxis leaves behind. Comparing with exactly zero works
// because the lock writes literal zeros. A rotation freeze flag makes the answer false, since it
// would hold world axes on top of the lock.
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
    // A bone without a muscle is logged and skipped, so the rest of the arm still gets its weight.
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
    // A dead figure's legs collide again and its muscles drop to weight 0.5, so it hangs looser
    // but keeps some of its pose.
    AllowLegCollisions(true);
    SetMuscleWeight(0.5f);
}

void HumanoidOutfit::AllowHeadCollision(bool allow) {
    // Switches collision on the muscle's body alone; the joint and the muscle's weights are
    // untouched.
    if (_headMuscle && _headMuscle->rigidbody()) _headMuscle->rigidbody()->SetDetectCollisions(allow);
}

void HumanoidOutfit::AllowLegCollisions(bool allow) {
    for (vb::Transform* bone : {_leftUpperLegTransform.get(), _leftLowerLegTransform.get(),
                                _rightUpperLegTransform.get(), _rightLowerLegTransform.get()})
        if (vb::Muscle* m = MuscleOf(bone); m && m->rigidbody()) m->rigidbody()->SetDetectCollisions(allow);
}

// ---------------------------------------------------------------- queries

vb::Vector3 HumanoidOutfit::GetCenterOfMass() const {
    // The mean of the bodies' centres weighted by mass: mass 1 at height 0 and mass 3 at height 4
    // give 12 / 4, a height of 3.
    vb::Vector3 sum;
    float mass = 0;
    for (vb::Rigidbody* rb : _ragdollRigidbodies) {
        sum += rb->worldCenterOfMass() * rb->mass();
        mass += rb->mass();
    }
    // With no bodies, or no mass among them, the marker bone stands in, and failing that the
    // figure's own position, so nothing divides by zero.
    if (mass <= 0) return _centerOfMassTransform ? _centerOfMassTransform->position() : transform()->position();
    return sum / mass;
}

vb::Vector3 HumanoidOutfit::TravellingDirection() const {
    if (!_ragdollPelvis) return vb::Vector3::zero();
    vb::Vector3 v = _ragdollPelvis->velocity();
    // Zero means no direction: callers get a unit vector or the zero vector.
    return v.magnitude() > 0.00001f ? v.normalized() : vb::Vector3::zero();
}

vb::Vector3 HumanoidOutfit::RagdollUp() const {
    return _ragdollPelvis ? _ragdollPelvis->transform()->up() : vb::Vector3::up();
}

bool HumanoidOutfit::IsPelvisRightFlipped() const {
    Character* c = character();
    if (!_ragdollPelvis || !c) return false;
    vb::Vector3 right = c->AxisHelperYFuture()->rotation() * vb::Vector3::right();
    // A negative dot product means that the pelvis's right points more than 90 degrees away from
    // the future helper's right; at exactly 90 degrees it does not count as flipped.
    return vb::Vector3::Dot(_ragdollPelvis->transform()->right(), right) < 0;
}

bool HumanoidOutfit::IsLandingRotationValidForLand() const {
    Character* c = character();
    if (!_ragdollPelvis || !c || !_playerConfig) return false;
    // The angle is signed about the helper's right, so leaning forward and leaning back differ in
    // sign and can have different limits. Both limits are exclusive.
    float a = vb::Vector3::SignedAngle(_ragdollPelvis->transform()->up(), vb::Vector3::up(), c->AxisHelperY()->right());
    return a > _playerConfig->LandingAngleMin && a < _playerConfig->LandingAngleMax;
}

vb::Vector3 HumanoidOutfit::RightHandPalmPosition() const {
    // Until the figure is initiated, or if the hand has no body, the animated bone gives the
    // position; afterwards the physical hand does.
    if (!_initiated || !_rightHandMuscle || !_rightHandMuscle->rigidbody())
        return _rightHandTransform ? _rightHandTransform->position() : transform()->position();
    vb::Transform* t = _rightHandMuscle->transform();
    vb::Vector3 o = _catalogCharacterConfig ? _catalogCharacterConfig->RightHandPalmCenterOffset : vb::Vector3::zero();
    // The offset runs along the hand's own axes in tenths of a unit, so it turns with the hand:
    // (0, 2, 0) lies 0.2 along the hand's up.
    return t->position() + (t->right() * o.x + t->up() * o.y + t->forward() * o.z) * 0.1f;
}

vb::Vector3 HumanoidOutfit::LeftHandPalmPosition() const {
    // The same fallback as for the right hand, with the left hand's own offset below.
    if (!_initiated || !_leftHandMuscle || !_leftHandMuscle->rigidbody())
        return _leftHandTransform ? _leftHandTransform->position() : transform()->position();
    vb::Transform* t = _leftHandMuscle->transform();
    vb::Vector3 o = _catalogCharacterConfig ? _catalogCharacterConfig->LeftHandPalmCenterOffset : vb::Vector3::zero();
    return t->position() + (t->right() * o.x + t->up() * o.y + t->forward() * o.z) * 0.1f;
}

}  // namespace Pellow
