#pragma once
#include <optional>
#include <string>

#include "character/CannonMode.h"
#include "character/HandoffRef.h"
#include "character/InjuryType.h"
#include "character/LevelRules.h"
#include "character/MechanicHandoffs.h"
#include "engine/math/Bounds.h"
#include "rendering/cameras/ICameraSubject.h"
#include "engine/core/ChildLookup.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/JointSettings.h"
#include "engine/physics/RaycastHit.h"

namespace vb {
class ConfigurableJoint;
class ParticleSystem;
struct RaycastHit;
class Transform;
}  // namespace vb

namespace Pellow {

class CatalogBaseConfig;
class CharacterCollider;
class CharacterDetails;
class CharacterFlipCounter;
class CharacterLeanHelper;
class CharacterOutfit;
class CharacterProps;
class CharacterShadow;
class GameConfig;
class HeldProp;
class HumanoidOutfit;
class LevelTarget;
class PlayerConfig;
struct FlipFeedback;

// The figure's bounding sphere (centre and radius).
struct BoundingSphere {
    vb::Vector3 center;
    float radius = 0;
};

// The controller of one launched ragdoll figure: every per-attempt flag of the figure, the reset to a
// player start, the movement axis, the lean and the jump, and the tuck-and-spin drive in the air. The
// player controller, the game controller and the mechanics call it and read its state; it raises
// only the feedback events below, and plays their sound, vibration and incentive texts itself.
class Character : public vb::Component, public ICameraSubject {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnTriggerEnter(vb::Collider* other) override;
    void OnCollisionEnter(const vb::Collision& collision) override;

    // The player's figure or an AI one, and its display name.
    void Init(bool isPlayer, const std::string& name);
    bool IsPlayer() const { return _isPlayer; }
    const std::string& Name() const { return _name; }

    // ---- Scene references; each falls back to the figure's own node when unset ----
    vb::Transform* Rotator() const;
    vb::Transform* AxisHelperY() const;
    vb::Transform* AxisHelperYFuture() const;
    // Optional helpers: the full axis rotation and the eased copies that follow their sources.
    vb::Transform* AxisHelperXYZ() const { return _axisHelperXYZ.get(); }
    vb::Transform* AxisHelperYEased() const { return _axisHelperYEased.get(); }
    vb::Transform* AxisHelperXYZEased() const { return _axisHelperXYZEased.get(); }
    void SetRotator(vb::Transform* t) { _rotator = t; }
    void SetAxisHelperY(vb::Transform* t) { _axisHelperY = t; }
    void SetAxisHelperYFuture(vb::Transform* t) { _axisHelperYFuture = t; }
    void SetAxisHelpers(vb::Transform* xyz, vb::Transform* yEased, vb::Transform* xyzEased);
    // The two hand joints that hold the hoop rim (configurable joints on the figure's scene objects).
    vb::ConfigurableJoint* LeftHandJoint() const { return _leftHandJoint.get(); }
    vb::ConfigurableJoint* RightHandJoint() const { return _rightHandJoint.get(); }
    void SetHandJoints(vb::ConfigurableJoint* left, vb::ConfigurableJoint* right);

    // The outfit on this object, the props below it and the flip counter beside it.
    CharacterOutfit* Outfit() const;
    CharacterProps* Props() const;
    CharacterFlipCounter* FlipCounter() const;
    // The trigger sphere that follows the centre of mass, the lean arc and the name tag (below the
    // figure; each optional).
    CharacterCollider* Collider() const;
    CharacterLeanHelper* LeanHelper() const;
    CharacterDetails* Details() const;
    // Effects: the landing burst and the two head-injury effects (optional scene references).
    void SetEffects(vb::ParticleSystem* landing, vb::ParticleSystem* headInjury, vb::ParticleSystem* injuryImpact);
    // The rig when one is attached, else nothing.
    HumanoidOutfit* Rig() const;

    // ---- Lifecycle ----
    // The level being played; read by the next reset and jump.
    void SetLevel(const LevelRules& level) { _level = level; }
    const LevelRules& Level() const { return _level; }
    // Back to the start of an attempt at `playerStart`. Without a start the error is logged and the
    // figure restarts where it stands.
    // Puts the figure at the start for an attempt. `afresh` starts a level's first attempt: the figure
    // then also drops what earlier flights left in its rig and its grab joints, so that it stands as
    // it was set up. A retry keeps what the level's earlier attempts left.
    void Reset(vb::Transform* playerStart, bool afresh = false);
    vb::Transform* PlayerStart() const { return _playerStart.get(); }

    // ---- Axis and facing ----
    // The movement axis turns to `rotation` (and the future axis to `future` when given); the eased
    // helpers follow over the given seconds (0 snaps them).
    virtual void ChangeAxis(const vb::Quaternion& rotation, const vb::Quaternion* future, float easeSpeed,
                            float futureEaseSpeed);
    vb::Vector3 Axis() const;
    void SetFacingDirection(FacingDirection facing);
    void TurnAround();
    FacingDirection GetFacingDirection() const { return _facingDirection; }
    void SwapFlipDirection();
    void SetFlipDirection(FlipDirection direction);
    FlipDirection GetFlipDirection() const { return _flipDirection; }
    float RotateDirection() const { return _rotateDirection; }
    float LeanDirection() const { return _leanDirection; }
    // True: the rig's bodies on their default layers; false: through portal frames.
    void SetCharacterCollision(bool shouldCollide);

    // ---- Lean and jump ----
    void StartLeaning(float perfectAngle);
    void TapToJump(float perfectAngle, float forceMultiplier);
    void StartLeaningWithPreDefinedAngle(float targetAngle);
    void Jump(float perfectAngle, float forceMultiplier);
    void SetLeanFromAngle(float angle);
    // The parent's rotation turned by the lean angle about its local x axis (towards the facing).
    vb::Quaternion JumpRotationFromAngle(vb::Transform* leanPivotParent, float angle) const;
    // The launch velocity a jump at `angle` would give; fixes the lean there until the next reset.
    vb::Vector3 OverideLeanAndReturnJumpVelocity(float angle);
    // The hold needed for the lean to reach `angle` (the lean eases in, so this inverts the easing).
    static float HoldTimeForAngle(float angle, const PlayerConfig& config);
    float LaunchAngle() const { return _launchAngle; }
    // The unit direction of the last jump.
    vb::Vector3 LaunchDirection() const { return _launchDirection; }

    // ---- Equipment, celebration and ground queries ----
    // Wears `item` when it is a character model (the outfit swap, run to its end as this routine's one
    // step); any other kind of item ends the routine at once.
    vb::Routine EquipItem(CatalogBaseConfig* item);
    // The rig's celebration, once a rig is attached.
    void Celebrate();
    // Something of the default ray layers within 1.5 units straight below the figure's root.
    bool OnGroundCheck() const;
    // The landable ground (PlayerConfig.LandableLayers, triggers ignored) within 10 units straight below
    // the rig's centre-of-mass marker; nothing without a rig or ground.
    std::optional<vb::RaycastHit> FindGroundPoint() const;

    // ---- Flight ----
    void Flip();
    void Release();
    bool Tucked() const { return _tucked; }

    // ---- Per-attempt state ----
    bool Leaning() const { return _leaning; }
    bool Landed() const { return _landed; }
    bool LevelComplete() const { return _levelComplete; }
    bool IsInWormhole() const { return _isInWormhole; }
    bool IsApproachingVessel() const { return _isApproachingVessel; }
    bool IsApproachingPortal() const { return _isApproachingPortal; }
    bool IsExitingPortal() const { return _isExitingPortal; }
    bool NearSlice() const { return _nearSlice; }
    bool FeverMode() const { return _feverMode; }
    bool IsFeverMode() const { return _isFeverMode; }
    int Collected() const { return _collected; }
    int CurrentLevelTargetNumber() const { return _currentLevelTargetNumber; }
    CannonMode CurrentCannonMode() const { return _currentCannonMode; }
    // Game seconds since the jump; very large before the first jump.
    float TimeSinceJump() const;
    // Blend between the hands' motion for a dropped prop (0 left, 1 right).
    float LeftRightHandT() const { return _leftRightHandT; }
    float DistanceToLandingSpotFlat() const { return _distanceToLandingSpotFlat; }

    void SetAlive(bool alive) { _alive = alive; }
    // Marks the jump at the current game time (or clears it).
    void SetJumped(bool jumped);
    void SetLanded(bool landed) { _landed = landed; }
    void SetLevelComplete(bool complete) { _levelComplete = complete; }
    void SetApproachingVessel(bool approaching) { _isApproachingVessel = approaching; }
    void SetInWormhole(bool inWormhole) { _isInWormhole = inWormhole; }
    void SetHasDunked(bool dunked) { _hasDunked = dunked; }
    void SetCurrentCannonMode(CannonMode mode) { _currentCannonMode = mode; }
    void SetLeftRightHandT(float t) { _leftRightHandT = t; }
    void SetDistanceToLandingSpotFlat(float d) { _distanceToLandingSpotFlat = d; }
    void ReachedFeverMode() { _isFeverMode = true; }
    void SetFeverMode() { _feverMode = true; }

    // Game state as the game controller reports it; without one (tools, bare tests) the values last set.
    virtual bool IsGameInProgress() const;
    virtual bool IsLevelComplete() const;
    void SetGameState(bool inProgress, bool levelComplete) {
        _gameInProgress = inProgress;
        _gameLevelComplete = levelComplete;
    }

    // ---- Death and injuries ----
    // Kills the figure (ignored outside play, after landing, after the dunk or on a vessel); the player's
    // failure is reported `delay` seconds later (0: the next frame).
    virtual void Kill(InjuryType type, float delay);
    void PlayDeathVFX(InjuryType type);
    InjuryType lastInjury() const { return _lastInjury; }

    // ---- Dunk and win ----
    // The ball has gone through the hoop's ring: once per attempt.
    void Dunk(HeldProp* ball, IDunkHoop* hoop);
    void WonLevel();
    IDunkHoop* BasketballHoopDunked() const { return _basketballHoopDunked.get(); }
    float PelvisHoopDunkDistance() const { return _pelvisHoopDunkDistance; }
    float TimeSinceLand() const override;
    bool IsHangingOnHoop() const { return vb::IsRunning(_releaseHoopRoutine); }

    // ---- Look-ahead checks (run by the physics step while flying) ----
    void PerceptionCheck();
    void TrajectoryCheck();
    void SliceCheck();
    void TrajectoryCheckPortal(const vb::RaycastHit& hit, const vb::Vector3& direction);
    void TrajectoryCheckVessel(const vb::RaycastHit& hit, const vb::Vector3& direction);
    float TimeSinceNearTrampoline() const { return static_cast<float>(vb::Time::exactTime() - _timeOfLastNearTrampoline); }

    // ---- Mechanic hand-offs ----
    void LandedOnTrampoline(ITrampolineHandoff* trampoline);
    void LandedOnCanon(ICannonHandoff* cannon);
    virtual void ReachedEndOfSlide();
    void SetApproachingHole(const vb::Vector3& entryPoint, const vb::Vector3& entryDirection, IPortalPassage* portal);
    void TraveledThroughHole(IPortalPassage* portal);
    void CrossedPortalPlane(IPortalPassage* exitPortal);
    BoundingSphere CharacterBoundingSphere() const;
    ICannonHandoff* CannonBeingFiredFrom() const { return _cannonBeingFiredFrom.get(); }
    IPortalPassage* EntryPortalBeingTraveledThrough() const { return _entryPortal.get(); }
    IVesselApproach* Vessel() const { return _vessel.get(); }
    LevelTarget* CurrentLevelTarget() const { return _currentLevelTarget.get(); }
    vb::Vector3 ImpactPointOnPortal() const { return _impactPointOnHole; }
    vb::Vector3 ImpactDirectionOnPortal() const { return _impactDirectionOnHole; }
    float TimeSinceTravelledThroughHole() const { return static_cast<float>(vb::Time::exactTime() - _timeOnLastTravelledThroughHole); }
    float TimeSinceLandingOnTrampoline() const { return static_cast<float>(vb::Time::exactTime() - _timeOfLastTrampolineJump); }
    bool IsVesselApproachRunning() const { return vb::IsRunning(_vesselApproachRoutine); }

    float DistanceToLandingSpot() const { return _distanceToLandingSpot; }

    // ---- What the cameras read ----
    bool HasOutfit() const override;
    vb::Vector3 PelvisPosition() const override;
    vb::Vector3 PelvisVelocity() const override;
    vb::Vector3 Position() const override;
    vb::Quaternion AxisFuture() const override;
    bool Alive() const override { return _alive; }
    bool Jumped() const override { return _jumped; }
    bool HasDunked() const override { return _hasDunked; }
    bool InCannonBallMode() const override { return _currentCannonMode == CannonMode::CannonBall; }
    vb::Vector3 CannonBarrelForward() const override;
    bool InSideOnCannonSection() const override { return false; }
    bool IsInPipe() const override;
    const CameraConfig* VesselCameraConfig() const override;
    vb::Transform* LastHeldProp() const override;

    // Feedback: a jump snapped to the perfect angle (lean-to-jump only), the launch itself, the kill
    // and the dunk. The figure plays their sound, vibration and texts; the events are for others.
    vb::Event<> OnPerfectJump;
    vb::Event<> OnLaunched;
    vb::Event<InjuryType> OnKilled;
    vb::Event<> OnDunked;

private:
    void StartLean();
    void LeanTween(float to, float duration, bool inSine, float perfectAngle, float forceMultiplier,
                   bool endWithFinalAngle);
    vb::Routine JumpRoutine(vb::Vector3 direction, float forceMultiplier);
    vb::Transform* LeanPivotParent() const;
    void StretchedStep(HumanoidOutfit* rig);
    void TuckedStep(HumanoidOutfit* rig);
    void CannonStep(HumanoidOutfit* rig);
    void LockToAxis(HumanoidOutfit* rig);
    void BecomeCameraSubject();
    void PortalExitCheck();
    void UpdateLandingSpotDistances();
    void TakeLevelTarget(LevelTarget* target);
    void FeedbackFlip(const FlipFeedback& flip);
    vb::Routine KillRoutine(float delay);
    vb::Routine ReleaseHoopRoutine(HandoffRef<IDunkHoop> hoop);
    vb::Routine LandRoutine();
    vb::Routine VesselApproachRoutine(HandoffRef<IVesselApproach> vessel);

    vb::Ref<vb::Transform> _rotator;
    vb::Ref<vb::Transform> _axisHelperY;
    vb::Ref<vb::Transform> _axisHelperYFuture;
    vb::Ref<vb::Transform> _axisHelperXYZ;
    vb::Ref<vb::Transform> _axisHelperYEased;
    vb::Ref<vb::Transform> _axisHelperXYZEased;
    vb::Ref<vb::ConfigurableJoint> _leftHandJoint;
    vb::Ref<vb::ConfigurableJoint> _rightHandJoint;
    // Where a hand's grab joint stands on the figure before any grab moves it, and how it turns.
    struct HandJointHome {
        const vb::ConfigurableJoint* joint = nullptr;
        vb::Vector3 localPosition;
        vb::Quaternion localRotation;
        vb::ConfigurableJointMotion angularYMotion = vb::ConfigurableJointMotion::Free;
        vb::ConfigurableJointMotion angularZMotion = vb::ConfigurableJointMotion::Free;
    };
    HandJointHome _handJointHomes[2];
    void NoteHandJointHomes();
    void PutHandJointsHome();
    vb::Ref<vb::Transform> _playerStart;
    vb::Quaternion _startRotation;

    LevelRules _level;
    bool _isPlayer = false;
    std::string _name = "None";
    bool _alive = true;
    bool _jumped = false;
    // Game time stamps as the clock keeps them, so that the times since are the same on any run.
    double _jumpTime = 0;
    bool _leaning = false;
    bool _tucked = false;
    bool _landed = false;
    bool _levelComplete = false;
    bool _hasDunked = false;
    bool _isInWormhole = false;
    bool _isApproachingVessel = false;
    bool _isApproachingPortal = false;
    bool _isExitingPortal = false;
    bool _nearSlice = false;
    bool _angleOveride = false;
    bool _feverMode = false;
    bool _isFeverMode = false;
    int _collected = 0;
    int _currentLevelTargetNumber = 0;
    CannonMode _currentCannonMode = CannonMode::None;
    FlipDirection _flipDirection = FlipDirection::Forwards;
    FacingDirection _facingDirection = FacingDirection::Forwards;
    float _rotateDirection = -1;
    float _leanDirection = -1;
    float _launchAngle = 0;
    float _leanValue = 0;  // the value the running lean tween drives
    vb::Vector3 _launchDirection = vb::Vector3::up();
    float _leftRightHandT = 0.5f;
    float _distanceToLandingSpot = 0;
    float _distanceToLandingSpotFlat = 0;
    bool _gameInProgress = false;
    bool _gameLevelComplete = false;
    InjuryType _lastInjury = InjuryType::None;
    vb::RoutineHandle _jumpRoutine;

    vb::Ref<vb::ParticleSystem> _landingVFX;
    vb::Ref<vb::ParticleSystem> _headInjuryVFX;
    vb::Ref<vb::ParticleSystem> _injuryImpactVFX;
    HandoffRef<IDunkHoop> _basketballHoopDunked;
    float _pelvisHoopDunkDistance = 0;
    vb::RoutineHandle _releaseHoopRoutine;
    double _timeOfLand = 0;
    double _timeOfLastTrampolineJump = 0;
    double _timeOfLastNearTrampoline = 0;
    double _timeOnLastTravelledThroughHole = 0;
    vb::Vector3 _impactPointOnHole;
    vb::Vector3 _impactDirectionOnHole;
    HandoffRef<IPortalPassage> _entryPortal;
    HandoffRef<ICannonHandoff> _cannonBeingFiredFrom;
    HandoffRef<IVesselApproach> _vessel;
    vb::RoutineHandle _vesselApproachRoutine;
    vb::Ref<LevelTarget> _currentLevelTarget;
    // The figure's parts, asked for several times a frame, found again only when a hierarchy changes.
    mutable vb::ChildLookup<CharacterProps> _props;
    mutable vb::ChildLookup<CharacterCollider> _collider;
    mutable vb::ChildLookup<CharacterLeanHelper> _leanHelper;
    mutable vb::ChildLookup<CharacterDetails> _details;
    mutable vb::ChildLookup<CharacterShadow> _shadow;
};

}  // namespace Pellow
