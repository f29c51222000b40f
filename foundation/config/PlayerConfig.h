/*
 * Holds the figure's tuning as public fields with defaults, along with a function that grades a
 * collision against three of them. The defaults stand until Serialize sets the fields, and
 * CheckData can then be asked whether the numbers are in range. Clips and the physics material are
 * kept as names, so the class owns no loaded assets.
 */
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "character/AICountry.h"
#include "character/InjuryIntensity.h"
#include "engine/core/DataAsset.h"
#include "engine/math/Vector3.h"

namespace Pellow {

// Tuning of the ragdoll figure: lean, jump, spin, landing, hoop grab, dunk, injuries, fallback
// animation clips (by name) and the AI figures' names.
class PlayerConfig : public vb::DataAsset {
public:
    float Test = 90.0f;
    vb::Vector3 TestVec;
    float PlayerSpeed = 9.0f;
    float CharacterColliderRadius = 1.0f;
    bool LockVelocityToAxis = false;
    bool LockForwardToAxis = false;
    float PerfectRange = 10.0f;
    float SplineLeftRightSpeed = 0.08f;
    float LeftRightEasing = 1.0f;
    float TurningAmount = 1.0f;
    float TurningEasing = 1.0f;
    // In degrees, and a divisor for hold times, so it must stay above 0; CheckData caps it at 90.
    float MaxLean = 80.0f;
    float AddedLeanAmount = 5.0f;
    float LeanDuration = 3.0f;
    float JumpForce = 50.0f;
    float StretchedAngularDrag = 0.05f;
    float StretchedMuscleSpring = 1.0f;
    float StretchedMuscleDamping = 1.0f;
    float StretchedAnimationSpeed = 0.5f;
    vb::Vector3 RotateForce{22.0f, 22.0f, 22.0f};
    float RotateForceMax = 22.0f;
    float AngularXDrivePositionDamper = 50.0f;
    // A fraction, not a percentage: 0.005 is half a percent of the velocity.
    float TuckVelocityResistance = 0.005f;
    // In degrees; less than 360, so a slightly incomplete turn still counts as a flip.
    float AngleToRegisterFlip = 310.0f;
    float TuckAngularDrag = 0.05f;
    float TuckMuscleSpring = 1.0f;
    float TuckMuscleDamping = 1.0f;
    float TuckAnimationSpeed = 0.5f;
    float TuckSliceSwitchDistance = 5.0f;
    float TuckSliceSwitchTransitionTime = 1.0f;
    float TuckRightArmMappingWeight = 0.0f;
    float LandingCheckRayLength = 2.0f;
    float LandingAngleMin = 25.0f;
    float LandingAngleMax = 25.0f;
    float LandingMappingWeightTime = 2.0f;
    float LandingPinWeightTime = 2.0f;
    float SliceAnimationDuration = 0.5f;
    float GroundHitRayLength = 2.0f;
    // Bit masks of layers: -1 has every bit set and so covers all layers, while 0 covers none. The
    // two groups of defaults are therefore opposites.
    int32_t SolidLayers = -1;
    int32_t LandableLayers = -1;
    int32_t PerceptionCheckLayers = 0;
    int32_t TrajectoryCheckLayers = 0;
    int32_t CharacterLayers = 0;
    vb::Vector3 HoopHangDamping;
    float HoopHandSpacerAngle = 20.0f;
    float GrabHoopReleaseSelfCorrectForce = 10.0f;
    float GrabHoopReleaseSelfCorrectLeanAmount = 10.0f;
    float HoldOntoHoopTime = 2.0f;
    vb::Vector3 DunkPerfectPositionOffset;
    vb::Vector3 LeftHandGrabConnectedAnchor;
    vb::Vector3 RightHandGrabConnectedAnchor;
    float ArmMappingWeight = 0.0f;
    vb::Vector3 PositionDamping;
    float PelvisMaxDunkedDistanceMultiplier = 1.01f;
    float PelvisMaxDistanceAboveHoopDunkedDistance = 2.0f;
    float PelvisDunkedDampening = 0.01f;
    float OpposingDunkedForce = 1500.0f;
    float TrampolineAllowedPelvisAngle = 30.0f;
    float EasyTrampolineDeathAngle = -160.0f;
    float EasyTrampolineDeathAngleThreshold = 5.0f;
    float CannonsAllowedPelvisAngle = 30.0f;
    // The three bounds have to rise. They are the upper ends of Low, Medium and High, and whatever
    // reaches the last one is Insane, so there is no fourth bound.
    float LowInjuryMax = 5.0f;
    float MediumInjuryMax = 10.0f;
    float HighInjuryMax = 15.0f;
    float DetailsFadeStart = 5.0f;
    // The name tag's opacity divides by this, so it must not be 0.
    float DetailsFadeEnd = 10.0f;
    std::string TargetPosePhysicMaterial;
    vb::Vector3 WormholeTorque;
    std::string IdleClip;
    std::string DunkClip;
    std::string GrabbedHoopClip;
    std::string PreDunkClip;
    std::string FlipClip;
    std::string ReleasedClip;
    std::string LeaningClip;
    std::string JumpClip;
    std::string DropFromHoopClip;
    std::string DabClip;
    float WalkSpeed = 2.0f;
    std::string WalkClip;
    float RunSpeed = 1.0f;
    std::string RunClip;
    std::string LandingClip;
    std::string CelebrateClip;
    std::string EquipedClip;
    // Keyed by name, so a name can appear only once and has one country; iteration runs in sorted
    // order, not in the order of the file.
    std::map<std::string, AICountry> AINamesCountry;
    std::vector<std::string> Flags;

    // Low below LowInjuryMax, Medium below MediumInjuryMax, High below HighInjuryMax, else Insane; each
    // bound belongs to the next intensity up.
    InjuryIntensity DefineInjuryIntensity(float collisionMagnitude) const;

    void Serialize(vb::FieldIO& io) override;
    // Values outside the ranges play can work with.
    void CheckData(std::vector<std::string>& problems) const override;
};

}  // namespace Pellow
