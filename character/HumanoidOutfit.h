#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "character/InjuryType.h"
#include "character/Outfit.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"

namespace vb {
class Animator;
class AnimationClip;
class ClipPlayer;
class ClipPlayback;
class Collider;
class Collision;
class ConfigurableJoint;
class Muscle;
class Puppet;
class SkinnedMeshRenderer;
}  // namespace vb

namespace Pellow {

class CatalogCharacterConfig;
class DebugConfig;
class GameConfig;
class IHoopGrabPoints;
class ISlideRide;
class IVesselRide;
class OutfitIK;
class PlayerConfig;
class RDCollisionDetector;
class RootMotionRedirect;
class SoundController;
class TargetPosePhysics;

// The rig of a humanoid character model: binds the animated skeleton, the ragdoll puppet, the clip
// player and the limb IK for the figure that wears it. The model brings its bones, clips and puppet;
// bone references left empty are found by the standard bone names below the model. `Init` adds the
// rest at run time, once per model; `Reset` puts it in the standing start pose of an attempt.
class HumanoidOutfit : public Outfit {
public:
    HumanoidOutfit();
    ~HumanoidOutfit() override;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // ---- Set-up and reset ----
    // The set-up, a routine over frames; `character` may be absent (the store's preview).
    vb::Routine Init(Character* character, CatalogCharacterConfig* entry);
    void Reset(const vb::Vector3& position) override;
    // Before a reset that starts a level afresh: what earlier flights left in the muscles' weights, the
    // bodies' settings (mass, drag, gravity, collisions), the IK targets and the target pose goes back
    // to how the rig was set up, however much was played before.
    void ForgetLastAttempt();
    void PreviewMode();
    void FindRagdollRigidBodies();
    void PutRagdollOnDefaultLayers();
    vb::Transform* GetHeadTransform() override;

    // ---- Whole-body and puppet operations ----
    void ActivateRagdoll();
    void ShootRagdoll(const vb::Vector3& velocity, bool zeroAngularVelocity);
    void FreezeRagdoll();
    void ToggleRagdollGravity(bool gravity);
    void ApplyForceToAllRB(const vb::Vector3& force, vb::ForceMode mode);
    void DampenVelocity(float dampen);
    void DampenAngular(float angularDampen);
    void MultiplyMass(float multiplier);
    void DampenPelvisVelocity(const vb::Vector3& damping);
    void ModifyPelvisVelocity(float speed);
    // The pelvis may turn only about its own x axis, the figure's sideways axis, whichever way the
    // figure faces; its position stays free.
    void LockMovementToSingleAxis();
    // Whether the pelvis is held so (from the first lock of a moving pelvis on).
    bool PelvisTurnsOnlyAboutItsOwnX() const;
    void UnlockMovementAxis() {}
    void CorrectStretchedRagdoll() {}
    void SetMuscleWeight(float weight);
    void SetShouldersMuscleWeight(float weight);
    void SetRightArmMappingWeight(float weight);
    void SetKilled();
    void AllowHeadCollision(bool allow);
    void AllowLegCollisions(bool allow);
    void SetLastFailObjectName(const std::string& name) { _lastFailObjectName = name; }

    // ---- Queries ----
    vb::Vector3 GetCenterOfMass() const;
    vb::Vector3 CenterOfMassVelocity() const { return _centerOfMassVelocity; }
    vb::Vector3 TravellingDirection() const;
    vb::Vector3 RagdollUp() const;
    bool IsGrabbing() const { return _isGrabbingLeftHand || _isGrabbingRightHand; }
    bool IsPelvisRightFlipped() const;
    bool IsLandingRotationValidForLand() const;
    vb::Vector3 RightHandPalmPosition() const;
    vb::Vector3 LeftHandPalmPosition() const;

    // ---- Hoop, vessel, landing, self-righting ----
    void SelfCorrect(float force, float leanAmount);
    void Land(const vb::Vector3& position, bool slice);
    void GrabOntoHoop(IHoopGrabPoints* hoop, bool leftHand, bool rightHand, bool rotateHandCenter);
    void GrabOntoPoints(vb::ConfigurableJoint* left, vb::ConfigurableJoint* right, vb::Collider* grabCollider);
    void ReleaseLeftHand();
    void ReleaseRightHand();
    void AttachToVessel(IVesselRide* vessel);
    void DetachFromVessel();

    // ---- Contact handlers (bound to the relays by Init) ----
    bool CharacterReadyForCollision() const;
    void OnHeadCollision(const vb::Collision& collision);
    void OnLegCollision(const vb::Collision& collision);
    void OnPelvisCollider(vb::Collider* other);
    void OnPelvisColliderExit(vb::Collider* other);

    // ---- Poses ----
    void PlayLeaningAnimation();
    void PlayCrouchAnimation();
    void PlayJumpAnimation();
    void PlayTuckAnimation();
    void PlayReleaseAnimation();
    void PlayPostTrampoline();
    void PlayWormhole();
    void PlayVesselClip(IVesselRide* vessel);
    void PlayInjuryAnimation(InjuryType type);
    void PlayGrabbedHoopClip();
    void PlayDropFromHoopAnimation();
    void ResetToIdlePose();
    void PlayHoldingWeaponIdle();
    void PlayBreathingIdle();
    void PlayLandingAnimation(std::function<void()> onComplete = nullptr);
    void PlaySliceAnimation(std::function<void()> onComplete = nullptr);
    void PlayStandUpAnimation(std::function<void()> onComplete = nullptr);
    void PlayStandUpFromLieingFaceDownAnimation();
    void PlayDanceAnimation();
    void PlayDabAnimation();
    void PlayFistBumpAnimation();
    void PlayWalk();
    void PlayRun();
    void Celebrate() override;
    void JustEquiped() override;

    // ---- Cosmetic items (children of the item holder, by child index) ----
    void Select_Item(int index);
    void Unselect_items();
    void Add_Item_FromShop(int index);
    void Reset_items();
    void CreateAndActivateItem(int index);
    void Unselect_Item(int index);

    // ---- Properties ----
    bool UseRagdollHandForPropRotation() const { return _useRagdollHandForPropRotation; }
    vb::Puppet* Puppet() const { return _puppet.get(); }
    vb::ClipPlayer* ClipPlayer() const { return _clipPlayer.get(); }
    vb::Animator* animator() const { return _animator.get(); }
    vb::Rigidbody* RagdollPelvis() const { return _ragdollPelvis.get(); }
    vb::Transform* CenterOfMassTransform() const { return _centerOfMassTransform.get(); }
    vb::Transform* HeldPropPoint() const { return _heldPropPoint.get(); }
    vb::Transform* HeldPropPointRagdoll() const { return _heldPropPointRagdoll.get(); }
    vb::Transform* PelvisTransform() const { return _pelvisTransform.get(); }
    vb::Transform* SpineTransform() const { return _spineTransform.get(); }
    vb::Transform* SpineTwoTransform() const { return _spineTwoTransform.get(); }
    vb::Transform* SpineThreeTransform() const { return _spineThreeTransform.get(); }
    vb::Transform* HeadTransform() const { return _headTransform.get(); }
    vb::Transform* LeftUpperLegTransform() const { return _leftUpperLegTransform.get(); }
    vb::Transform* RightUpperLegTransform() const { return _rightUpperLegTransform.get(); }
    vb::Transform* LeftLowerLegTransform() const { return _leftLowerLegTransform.get(); }
    vb::Transform* RightLowerLegTransform() const { return _rightLowerLegTransform.get(); }
    vb::Transform* LeftToeTransform() const { return _leftToeTransform.get(); }
    vb::Transform* RightToeTransform() const { return _rightToeTransform.get(); }
    vb::Transform* LeftShoulderTransform() const { return _leftShoulderTransform.get(); }
    vb::Transform* RightShoulderTransform() const { return _rightShoulderTransform.get(); }
    vb::Transform* LeftUpperArmTransform() const { return _leftUpperArmTransform.get(); }
    vb::Transform* RightUpperArmTransform() const { return _rightUpperArmTransform.get(); }
    vb::Transform* LeftLowerArmTransform() const { return _leftLowerArmTransform.get(); }
    vb::Transform* RightLowerArmTransform() const { return _rightLowerArmTransform.get(); }
    vb::Transform* LeftHandTransform() const { return _leftHandTransform.get(); }
    vb::Transform* RightHandTransform() const { return _rightHandTransform.get(); }
    vb::Transform* ItemsHolder() const { return _itemsObjs.get(); }
    vb::Muscle* HeadMuscle() const { return _headMuscle; }
    vb::Muscle* LeftUpperArmMuscle() const { return _leftUpperArmMuscle; }
    vb::Muscle* RightUpperArmMuscle() const { return _rightUpperArmMuscle; }
    vb::Muscle* LeftLowerArmMuscle() const { return _leftLowerArmMuscle; }
    vb::Muscle* RightLowerArmMuscle() const { return _rightLowerArmMuscle; }
    vb::Muscle* RightHandMuscle() const { return _rightHandMuscle; }
    vb::Muscle* LeftHandMuscle() const { return _leftHandMuscle; }
    vb::ConfigurableJoint* PelvisJoint() const { return _pelvisJoint.get(); }
    CatalogCharacterConfig* catalogCharacterConfig() const { return _catalogCharacterConfig; }
    ::Pellow::OutfitIK* OutfitIK() const { return _outfitIK.get(); }
    ISlideRide* ActiveSlide() const { return _activeSlide; }
    IVesselRide* ActiveVessel() const { return _activeVessel; }
    bool IsGrabbingLeftHand() const { return _isGrabbingLeftHand; }
    bool IsGrabbingRightHand() const { return _isGrabbingRightHand; }
    bool IsOnSlide() const { return _isOnSlide; }
    bool IsInPipe() const { return _isInPipe; }
    bool IsAttachedToVessel() const { return _isAttachedToVessel; }
    bool Initiated() const { return _initiated; }
    ::Pellow::TargetPosePhysics* TargetPosePhysics() const { return _targetPosePhysics.get(); }
    ::Pellow::RootMotionRedirect* RootMotionRedirect() const { return _rootMotionRedirect.get(); }
    vb::Transform* AnimatorContainer() const { return _animatorContainer.get(); }
    vb::Transform* LeanPivot() const { return _animatorContainer.get(); }
    const std::vector<vb::Collider*>& RagdollColliders() const { return _ragdollColliders; }
    const std::vector<vb::Rigidbody*>& RagdollRigidbodies() const { return _ragdollRigidbodies; }
    const std::string& LastFailObjectName() const { return _lastFailObjectName; }
    const std::vector<RDCollisionDetector*>& legsCollisionDetectors() const { return _legsCollisionDetector; }
    RDCollisionDetector* headCollisionDetector() const { return _headCollisionDetector.get(); }
    float slideKillTimer() const { return _slideKillTimer; }
    // The animated model: the object of the clip player.
    vb::Transform* AnimatedModel() const;

    // Clip fields by role (names of data/anim clips); the player's flip pose replaces the flip clip.
    void SetFlipClip(const std::string& clip) { _flipClip = clip; }
    const std::string& flipClip() const { return _flipClip; }
    void SetClip(const std::string& role, const std::string& clip);

private:
    struct ClipField {
        const char* key;
        std::string HumanoidOutfit::*field;
    };
    static const std::vector<ClipField>& ClipFields();
    void ResolveModelReferences();
    vb::Muscle* MuscleOf(vb::Transform* bone) const;
    // Plays a clip by name on a layer; returns nothing (logged) when the clip cannot be played. A
    // negative speed keeps the clip's speed.
    vb::ClipPlayback* PlayPose(const std::string& clip, float fade, int layer,
                               std::function<float(float)> curve, float speed);
    static const std::string& Either(const std::string& own, const std::string& fallback);
    vb::Routine LandRoutine();
    void SlideUpdate();
    void HandleDeadlyHit(const vb::Collision& collision, InjuryType type);
    bool IsOwnBody(const vb::Collision& collision) const;
    void SetItemActive(int index, bool active);

    // Model references.
    vb::Ref<vb::Transform> _cameraStorePosition;
    std::string _holdingWeaponIdleClip, _breathingIdleClip, _flipClip, _releasedClip, _walkClip, _runClip,
        _celebrateClip, _equipedClip, _leaningClip, _crouchClip, _jumpClip, _grabbedHoopClip, _dropFromHoopClip,
        _dabClip, _landingClip, _sliceLandClip, _danceClip, _fistBumpClip, _standUpFromFaceDownClip, _standUpClip,
        _postTrampolineClip, _wormholeClip, _injuryBodyClip, _injuryLegClip, _injuryHeadClip3;
    std::vector<std::string> _lowerBodyMask;
    vb::Ref<vb::SkinnedMeshRenderer> _baseSkinMeshRenderer;
    bool _useRagdollHandForPropRotation = true;
    vb::Ref<vb::Puppet> _puppet;
    vb::Ref<vb::ClipPlayer> _clipPlayer;
    vb::Ref<vb::Rigidbody> _ragdollPelvis;
    vb::Ref<vb::Transform> _centerOfMassTransform;
    vb::Ref<vb::Transform> _heldPropPoint;
    vb::Ref<vb::Transform> _pelvisTransform, _spineTransform, _spineTwoTransform, _spineThreeTransform,
        _headTransform, _leftUpperLegTransform, _rightUpperLegTransform, _leftLowerLegTransform,
        _rightLowerLegTransform, _leftToeTransform, _rightToeTransform, _leftShoulderTransform,
        _rightShoulderTransform, _leftUpperArmTransform, _rightUpperArmTransform, _leftLowerArmTransform,
        _rightLowerArmTransform, _leftHandTransform, _rightHandTransform;
    vb::Ref<vb::Transform> _itemsObjs;

    // Set up at run time.
    vb::Muscle* _headMuscle = nullptr;
    vb::Muscle* _leftUpperArmMuscle = nullptr;
    vb::Muscle* _rightUpperArmMuscle = nullptr;
    vb::Muscle* _leftLowerArmMuscle = nullptr;
    vb::Muscle* _rightLowerArmMuscle = nullptr;
    vb::Muscle* _rightHandMuscle = nullptr;
    vb::Muscle* _leftHandMuscle = nullptr;
    std::vector<RDCollisionDetector*> _legsCollisionDetector;
    vb::Ref<vb::ConfigurableJoint> _pelvisJoint;
    CatalogCharacterConfig* _catalogCharacterConfig = nullptr;
    vb::Ref<::Pellow::OutfitIK> _outfitIK;
    vb::Vector3 _centerOfMassVelocity;
    ISlideRide* _activeSlide = nullptr;
    vb::Ref<vb::Transform> _heldPropPointRagdoll;
    bool _isGrabbingLeftHand = false;
    bool _isGrabbingRightHand = false;
    bool _isOnSlide = false;
    bool _isInPipe = false;
    bool _initiated = false;
    vb::Ref<::Pellow::TargetPosePhysics> _targetPosePhysics;
    vb::Ref<::Pellow::RootMotionRedirect> _rootMotionRedirect;
    vb::Ref<vb::Transform> _animatorContainer;
    std::vector<vb::Collider*> _ragdollColliders;
    std::string _lastFailObjectName;
    std::vector<vb::Rigidbody*> _ragdollRigidbodies;
    // Each ragdoll body's settings as the rig was set up, which a flight changes (drag, gravity, mass).
    struct BodySettings {
        float mass = 1, drag = 0, angularDrag = 0, maxAngularVelocity = 0;
        bool useGravity = true, detectCollisions = true;
    };
    std::vector<BodySettings> _ragdollBodySettings;
    void NoteRagdollBodySettings();
    void RestoreRagdollBodySettings();
    float _slideKillTimer = 0;
    vb::Ref<RDCollisionDetector> _headCollisionDetector;
    SoundController* _soundController = nullptr;
    PlayerConfig* _playerConfig = nullptr;
    GameConfig* _gameConfig = nullptr;
    DebugConfig* _debugConfig = nullptr;
    vb::Ref<vb::Animator> _animator;
    vb::Vector3 _centerOfMassLastFrame;
    // The pelvis's own inertia about its x axis per kilogram, read from its colliders at the first lock
    // of a moving pelvis (0 until then: a kinematic body has none to read).
    float _pelvisInertiaXPerKg = 0;
    bool _pelvisLockPending = false;
    bool _isAttachedToVessel = false;
    IVesselRide* _activeVessel = nullptr;
    std::vector<vb::TweenPtr> _weightTweens;
};

}  // namespace Pellow
