#include "foundation/config/PlayerConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(PlayerConfig);

void PlayerConfig::Serialize(vb::FieldIO& io) {
    io("Test", Test);
    io("TestVec", TestVec);
    io("PlayerSpeed", PlayerSpeed);
    io("CharacterColliderRadius", CharacterColliderRadius);
    io("LockVelocityToAxis", LockVelocityToAxis);
    io("LockForwardToAxis", LockForwardToAxis);
    io("PerfectRange", PerfectRange);
    io("SplineLeftRightSpeed", SplineLeftRightSpeed);
    io("LeftRightEasing", LeftRightEasing);
    io("TurningAmount", TurningAmount);
    io("TurningEasing", TurningEasing);
    io("MaxLean", MaxLean);
    io("AddedLeanAmount", AddedLeanAmount);
    io("LeanDuration", LeanDuration);
    io("JumpForce", JumpForce);
    io("StretchedAngularDrag", StretchedAngularDrag);
    io("StretchedMuscleSpring", StretchedMuscleSpring);
    io("StretchedMuscleDamping", StretchedMuscleDamping);
    io("StretchedAnimationSpeed", StretchedAnimationSpeed);
    io("RotateForce", RotateForce);
    io("RotateForceMax", RotateForceMax);
    io("AngularXDrivePositionDamper", AngularXDrivePositionDamper);
    io("TuckVelocityResistance", TuckVelocityResistance);
    io("AngleToRegisterFlip", AngleToRegisterFlip);
    io("TuckAngularDrag", TuckAngularDrag);
    io("TuckMuscleSpring", TuckMuscleSpring);
    io("TuckMuscleDamping", TuckMuscleDamping);
    io("TuckAnimationSpeed", TuckAnimationSpeed);
    io("TuckSliceSwitchDistance", TuckSliceSwitchDistance);
    io("TuckSliceSwitchTransitionTime", TuckSliceSwitchTransitionTime);
    io("TuckRightArmMappingWeight", TuckRightArmMappingWeight);
    io("LandingCheckRayLength", LandingCheckRayLength);
    io("LandingAngleMin", LandingAngleMin);
    io("LandingAngleMax", LandingAngleMax);
    io("LandingMappingWeightTime", LandingMappingWeightTime);
    io("LandingPinWeightTime", LandingPinWeightTime);
    io("SliceAnimationDuration", SliceAnimationDuration);
    io("GroundHitRayLength", GroundHitRayLength);
    io("SolidLayers", SolidLayers);
    io("LandableLayers", LandableLayers);
    io("PerceptionCheckLayers", PerceptionCheckLayers);
    io("TrajectoryCheckLayers", TrajectoryCheckLayers);
    io("CharacterLayers", CharacterLayers);
    io("HoopHangDamping", HoopHangDamping);
    io("HoopHandSpacerAngle", HoopHandSpacerAngle);
    io("GrabHoopReleaseSelfCorrectForce", GrabHoopReleaseSelfCorrectForce);
    io("GrabHoopReleaseSelfCorrectLeanAmount", GrabHoopReleaseSelfCorrectLeanAmount);
    io("HoldOntoHoopTime", HoldOntoHoopTime);
    io("DunkPerfectPositionOffset", DunkPerfectPositionOffset);
    io("LeftHandGrabConnectedAnchor", LeftHandGrabConnectedAnchor);
    io("RightHandGrabConnectedAnchor", RightHandGrabConnectedAnchor);
    io("ArmMappingWeight", ArmMappingWeight);
    io("PositionDamping", PositionDamping);
    io("PelvisMaxDunkedDistanceMultiplier", PelvisMaxDunkedDistanceMultiplier);
    io("PelvisMaxDistanceAboveHoopDunkedDistance", PelvisMaxDistanceAboveHoopDunkedDistance);
    io("PelvisDunkedDampening", PelvisDunkedDampening);
    io("OpposingDunkedForce", OpposingDunkedForce);
    io("TrampolineAllowedPelvisAngle", TrampolineAllowedPelvisAngle);
    io("EasyTrampolineDeathAngle", EasyTrampolineDeathAngle);
    io("EasyTrampolineDeathAngleThreshold", EasyTrampolineDeathAngleThreshold);
    io("CannonsAllowedPelvisAngle", CannonsAllowedPelvisAngle);
    io("LowInjuryMax", LowInjuryMax);
    io("MediumInjuryMax", MediumInjuryMax);
    io("HighInjuryMax", HighInjuryMax);
    io("DetailsFadeStart", DetailsFadeStart);
    io("DetailsFadeEnd", DetailsFadeEnd);
    io("TargetPosePhysicMaterial", TargetPosePhysicMaterial);
    io("WormholeTorque", WormholeTorque);
    io("IdleClip", IdleClip);
    io("DunkClip", DunkClip);
    io("GrabbedHoopClip", GrabbedHoopClip);
    io("PreDunkClip", PreDunkClip);
    io("FlipClip", FlipClip);
    io("ReleasedClip", ReleasedClip);
    io("LeaningClip", LeaningClip);
    io("JumpClip", JumpClip);
    io("DropFromHoopClip", DropFromHoopClip);
    io("DabClip", DabClip);
    io("WalkSpeed", WalkSpeed);
    io("WalkClip", WalkClip);
    io("RunSpeed", RunSpeed);
    io("RunClip", RunClip);
    io("LandingClip", LandingClip);
    io("CelebrateClip", CelebrateClip);
    io("EquipedClip", EquipedClip);
    io("AINamesCountry", AINamesCountry);
    io("Flags", Flags);
}

InjuryIntensity PlayerConfig::DefineInjuryIntensity(float collisionMagnitude) const {
    if (collisionMagnitude < LowInjuryMax) return InjuryIntensity::Low;
    if (collisionMagnitude < MediumInjuryMax) return InjuryIntensity::Medium;
    if (collisionMagnitude < HighInjuryMax) return InjuryIntensity::High;
    return InjuryIntensity::Insane;
}

}  // namespace Pellow
