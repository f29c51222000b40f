/*
 * Declares a physics-driven vessel that a figure finds through IVesselApproach and then rides
 * through IVesselRide, both implemented by the same object. Input calls only set a flag, which the
 * next physics step reads. Ground, water, track and jump are remembered as times, and the queries
 * compare their age with the windows below, so brief gaps in contact do not change the mode. After
 * Detach the vessel stays spent until OnReset.
 */
#pragma once
#include <string>
#include <vector>

#include "character/IVesselRide.h"
#include "character/LevelRules.h"
#include "character/MechanicHandoffs.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "mechanics/ResetSubscription.h"

namespace vb {
class GameObject;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace vb

namespace Pellow {

class CameraConfig;
class Character;
class GameController;
class HumanoidOutfit;
class PlayerConfig;
class VesselConfig;
class VesselDetachVolume;
class WendleSplineGenerator;

// A ridden level object (coaster car, jet ski, mine cart, bike). The figure drops onto it and rides
// while it drives itself over ground, water and tracks; the player's hold flips it in the air; it
// throws its rider on when it overturns or passes a detach volume. The vessel owns the physics of the
// ride; the figure's rig poses the ragdoll on it.
class Vessel : public vb::Component, public IVesselApproach, public IVesselRide {
public:
    // Contact windows: ground and water contacts count for this long (inclusive); a track contact
    // as old as the track window is already dropped.
    static constexpr float cGroundWindow = 0.1f;
    static constexpr float cWaterWindow = 0.2f;
    // Renewed by each overlap with a track trigger, so the track survives short gaps between
    // triggers.
    static constexpr float cTrackWindow = 0.2f;
    // Counted from the last Jump, not from a contact; outside it trampolines are ignored.
    static constexpr float cTrampolineWindow = 0.5f;
    // Radius of the search sphere around the vessel's position.
    static constexpr float cTrampolineReach = 3.0f;

    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionStay(const vb::Collision& collision) override;
    void OnTriggerEnter(vb::Collider* other) override;
    void OnTriggerStay(vb::Collider* other) override;

    // ---- IVesselApproach ----
    vb::Vector3 PelvisAttachmentPoint() const override;
    // The approach hands out the vessel itself, so the pointer is valid only as long as the
    // component lives.
    IVesselRide* Ride() override { return this; }

    // ---- IVesselRide ----
    bool Detached() const override { return _detached; }
    void Jump(const vb::Vector3& velocity) override;
    void Attach(HumanoidOutfit* outfit) override;
    // This is the seat plus the config's offset, unlike PelvisAttachmentPoint, which gives the
    // bare seat.
    vb::Vector3 AnimationAttachmentPosition() const override { return ClipPlayerAttachmentPoint(); }
    vb::Quaternion PelvisAttachmentRotation() const override;
    std::string AnimationClip() const override { return _animationClip; }
    float AnimationTransitionSpeed() const override { return _animationTransitionSpeed; }
    // Takes effect only in the air, where the physics step chooses between Flip and NoFlip by this
    // flag. It stays set until InputUp, Detach or OnReset.
    void InputDown() override { _hasMoveInput = true; }
    void InputUp() override { _hasMoveInput = false; }
    const ::Pellow::CameraConfig* RideCameraConfig() const override { return _cameraConfig; }

    virtual void OnReset();
    virtual void Accelerate();
    virtual void Brake();
    // Pass null when no volume caused it, as for an overturn; the figure is then thrown along the
    // vessel's travel. A second call before a reset does nothing.
    void Detach(VesselDetachVolume* detachVolume);
    void ApplyUprightForce(float force);
    void Flip();
    void NoFlip();
    // SnapToSpline needs a current track and updates the axis that SnapToAxis uses, so it is
    // called first.
    void SnapToSpline();
    void SnapToAxis();
    void TrampolineCheck();

    // ---- Properties ----
    ::Pellow::VesselConfig* VesselConfig() const { return _vesselConfig; }
    // Also switches the visible model to the new config's type.
    void SetVesselConfig(::Pellow::VesselConfig* config);
    ::Pellow::FlipDirection FlipDirection() const { return _flipDirection; }
    void SetFlipDirection(::Pellow::FlipDirection direction) { _flipDirection = direction; }
    bool LockXZAtStart() const { return _lockXZAtStart; }
    void SetLockXZAtStart(bool lock) { _lockXZAtStart = lock; }
    vb::Transform* PelvisAttachmentTransform() const { return _pelvisAttachmentPoint.get(); }
    void SetPelvisAttachmentPoint(vb::Transform* point) { _pelvisAttachmentPoint = point; }
    const ::Pellow::CameraConfig* CameraConfig() const { return _cameraConfig; }
    ::Pellow::Character* Character() const { return _character.get(); }
    // Null until Awake has looked it up, and afterwards too if the object has none.
    vb::Rigidbody* Rigidbody() const { return _rigidBody.get(); }
    bool Accelerating() const { return _accelerating; }
    bool HasMoveInput() const { return _hasMoveInput; }
    // Null once the track contact has lapsed; LastSpline still gives that track until the next
    // reset.
    WendleSplineGenerator* Spline() const { return _spline.get(); }
    WendleSplineGenerator* LastSpline() const { return _lastSpline.get(); }
    float TimeSinceGroundCollision() const;
    float TimeSinceWaterCollision() const;
    float TimeSinceSplineCollision() const;
    float TimeSinceJump() const;
    // A contact 0.08 s old still counts, one 0.12 s old does not, so small hops do not switch the
    // vessel to its airborne handling.
    bool HasWheelsOnGround() const { return TimeSinceGroundCollision() <= cGroundWindow; }
    bool IsInWater() const { return TimeSinceWaterCollision() <= cWaterWindow; }
    bool OnSpline() const { return _spline.get() != nullptr; }
    vb::Vector3 ClipPlayerAttachmentPoint() const;
    float DepthBeforeSubmerged() const { return _depthBeforeSubmerged; }
    vb::Vector3 SplineUp() const { return _splineUp; }
    vb::Vector3 ProjectedEased() const { return _projectedEased; }
    const vb::Quaternion& InternalAxis() const { return _internalAxis; }
    bool IsDetachRoutineRunning() const { return vb::IsRunning(_detachRoutine); }
    const std::vector<vb::Ref<vb::GameObject>>& Models() const { return _models; }

    // Contact times, for tests that replay contacts on a fake clock.
    void SetContactTimes(double ground, double water, double spline) {
        // Values are on the clock of vb::Time::exactTime, in seconds, and are compared with it
        // unchanged.
        _timeOfGroundCollision = ground;
        _timeOfWaterCollision = water;
        _timeOfSplineCollision = spline;
    }
    // Does not stamp a contact: unless the track contact time is recent, the next physics step
    // clears the current track again.
    void SetSpline(WendleSplineGenerator* spline) { _spline = _lastSpline = spline; }
    void SetDepthBeforeSubmerged(float depth) { _depthBeforeSubmerged = depth; }
    void SetInternalAxis(const vb::Quaternion& axis) { _internalAxis = axis; }

private:
    void SetModel();
    bool GameInProgress() const;
    bool HasLivingRider() const;
    vb::Routine DetachRoutine(vb::Ref<HumanoidOutfit> rig, vb::Ref<VesselDetachVolume> detachVolume, float exitSpeed,
                              vb::Vector3 angularVelocity);

    ::Pellow::VesselConfig* _vesselConfig = nullptr;
    ::Pellow::FlipDirection _flipDirection = ::Pellow::FlipDirection::Backwards;
    // When set, a reset leaves the body kinematic, so the vessel waits in place until Attach
    // releases it.
    bool _lockXZAtStart = true;
    std::string _animationClip;
    float _animationTransitionSpeed = 0;
    vb::Ref<vb::Transform> _pelvisAttachmentPoint;
    ::Pellow::CameraConfig* _cameraConfig = nullptr;
    vb::Ref<vb::ParticleSystem> _accelerateVFX, _brakeVFX;
    // Indexed by the config's vessel type, so the order of the entries matters. Empty entries are
    // skipped.
    std::vector<vb::Ref<vb::GameObject>> _models;

    // Set by Attach and cleared by Detach and OnReset together with _rig. Its being set is what
    // marks the vessel as ridden.
    vb::Ref<::Pellow::Character> _character;
    vb::Ref<HumanoidOutfit> _rig;
    vb::Ref<vb::Rigidbody> _rigidBody;
    bool _hasMoveInput = false;
    bool _accelerating = false;
    // Kept as double because a small age is the difference of two large times; the start value
    // makes a contact that never happened look long expired.
    double _timeOfGroundCollision = -1e9, _timeOfWaterCollision = -1e9, _timeOfSplineCollision = -1e9;
    vb::Ref<WendleSplineGenerator> _spline;
    // Latched by Detach and cleared only by OnReset, so one attempt throws its rider at most once.
    bool _detached = false;
    double _timeOfJump = -1e9;
    vb::Ref<WendleSplineGenerator> _lastSpline;
    // Sideways shift towards the track: the full correction, and the smoothed one that is actually
    // applied and carried from step to step.
    vb::Vector3 _projectedTarget, _projectedEased;
    // World height at which the vessel last entered water; the float height is measured down from
    // it.
    float _depthBeforeSubmerged = 0;
    vb::Ref<GameController> _gameController;
    PlayerConfig* _playerConfig = nullptr;
    // Up direction of the track at the last snap, used in place of world up to judge an overturn
    // while on a track.
    vb::Vector3 _splineUp = vb::Vector3::up();
    vb::Vector3 _initialLocalPosition;
    vb::Quaternion _initialLocalRotation;
    // World rotation whose forward is the direction of travel. It starts as the vessel's own
    // rotation and is replaced while snapping to a track.
    vb::Quaternion _internalAxis;
    vb::RigidbodyConstraints _initialConstraints{};
    // Handle of the delayed second throw. It is emptied when the routine resumes, and OnReset
    // stops a routine still waiting.
    vb::RoutineHandle _detachRoutine;
    ResetSubscription _reset;
};

}  // namespace Pellow
