/*
 * Stores the figure's tuning, checks its numbers and grades collisions by strength. Serialize
 * passes every field by reference under its key, so one list serves loading and saving. CheckData
 * reads the resulting values, changes nothing and adds what it finds to the caller's list.
 * DefineInjuryIntensity relies on the three injury bounds rising, which CheckData tests.
 */
#include "foundation/config/PlayerConfig.h"

#include "foundation/config/ConfigRange.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(PlayerConfig);

// The strings are the keys of the stored data, apart from the member names: renaming a member is
// harmless, but changing a string cuts the field off from data saved under the old one. A new
// field needs a line here to be loaded or saved.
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
    // The layer fields travel as plain signed integers, so a mask with all 32 bits set is stored
    // as -1.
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
    // Clips are stored as names, not as pointers to loaded animations.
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

// Tests the bounds from the lowest up and stops at the first one above the magnitude, so each
// later test can take for granted that the earlier bounds were reached. With the defaults 5, 10
// and 15, a magnitude of 4.9 is Low, 5 fails the first test and is Medium, 12 is High, and 15 is
// Insane. A negative magnitude is Low if the bounds are positive. A NaN fails all three
// comparisons and comes out as Insane.
InjuryIntensity PlayerConfig::DefineInjuryIntensity(float collisionMagnitude) const {
    if (collisionMagnitude < LowInjuryMax) return InjuryIntensity::Low;
    if (collisionMagnitude < MediumInjuryMax) return InjuryIntensity::Medium;
    if (collisionMagnitude < HighInjuryMax) return InjuryIntensity::High;
    return InjuryIntensity::Insane;
}

// Each name repeats the key used in Serialize, so a reported problem can be found in the asset's
// data. Keep the two in step when renaming a key.
void PlayerConfig::CheckData(std::vector<std::string>& problems) const {
    ConfigRange r(problems);
    r.Above("PlayerSpeed", PlayerSpeed, 0, 100, "ground movement speed");
    r.Above("CharacterColliderRadius", CharacterColliderRadius, 0, 10, "radius of the figure's sphere casts");
    r.Within("PerfectRange", PerfectRange, 0, 90, "degrees from the perfect angle");
    // Above rather than Within, because a largest lean of 0 would have the hold times divide by
    // zero.
    r.Above("MaxLean", MaxLean, 0, 90, "largest lean angle in degrees; hold times divide by it");
    r.Within("AddedLeanAmount", AddedLeanAmount, -90, 90, "degrees added to a lean");
    r.Above("LeanDuration", LeanDuration, 0, 60, "seconds of a full lean");
    r.Above("JumpForce", JumpForce, 0, 1000, "jump strength");
    r.Within("StretchedAngularDrag", StretchedAngularDrag, 0, 100, "angular drag");
    r.Within("StretchedMuscleSpring", StretchedMuscleSpring, 0, 1000, "muscle spring");
    r.Within("StretchedMuscleDamping", StretchedMuscleDamping, 0, 1000, "muscle damping");
    r.Above("StretchedAnimationSpeed", StretchedAnimationSpeed, 0, 100, "animation speed");
    // Vectors go through Bounded, which takes a single limit instead of a lower and an upper one.
    r.Bounded("RotateForce", RotateForce, 1000, "spin torque while tucked");
    r.Above("RotateForceMax", RotateForceMax, 0, 1000, "spin limit while tucked");
    r.Within("AngularXDrivePositionDamper", AngularXDrivePositionDamper, 0, 100000, "joint damper");
    // The limit stays below 1 because a share of 1 would take away all of the velocity. The
    // default of 0.005 takes half a percent.
    r.Within("TuckVelocityResistance", TuckVelocityResistance, 0, 0.99f, "share of velocity lost while tucked");
    // The upper limit is one full turn. The default of 310 counts a flip 50 degrees before the
    // turn is complete.
    r.Above("AngleToRegisterFlip", AngleToRegisterFlip, 0, 360, "degrees of a turn that count one flip");
    r.Within("TuckAngularDrag", TuckAngularDrag, 0, 100, "angular drag");
    r.Within("TuckMuscleSpring", TuckMuscleSpring, 0, 1000, "muscle spring");
    r.Within("TuckMuscleDamping", TuckMuscleDamping, 0, 1000, "muscle damping");
    r.Above("TuckAnimationSpeed", TuckAnimationSpeed, 0, 100, "animation speed");
    r.Within("TuckSliceSwitchDistance", TuckSliceSwitchDistance, 0, 1000, "metres");
    r.Within("TuckSliceSwitchTransitionTime", TuckSliceSwitchTransitionTime, 0, 60, "seconds");
    // A weight is a fraction from 0 to 1, and both ends are allowed; the default is 0.
    r.Within("TuckRightArmMappingWeight", TuckRightArmMappingWeight, 0, 1, "a weight");
    r.Above("LandingCheckRayLength", LandingCheckRayLength, 0, 1000, "metres");
    // Landing angles are signed, unlike the allowed pelvis angles further down, which run from 0
    // to 180.
    r.Within("LandingAngleMin", LandingAngleMin, -180, 180, "degrees");
    r.Within("LandingAngleMax", LandingAngleMax, -180, 180, "degrees");
    r.Within("LandingMappingWeightTime", LandingMappingWeightTime, 0, 60, "seconds");
    r.Within("LandingPinWeightTime", LandingPinWeightTime, 0, 60, "seconds");
    r.Within("SliceAnimationDuration", SliceAnimationDuration, 0, 60, "seconds");
    r.Bounded("HoopHangDamping", HoopHangDamping, 1000, "velocity damping");
    // Both self-correct values may be negative, so the correction can be set to act in either
    // direction.
    r.Within("GrabHoopReleaseSelfCorrectForce", GrabHoopReleaseSelfCorrectForce, -10000, 10000, "a force");
    r.Within("GrabHoopReleaseSelfCorrectLeanAmount", GrabHoopReleaseSelfCorrectLeanAmount, -360, 360, "degrees");
    r.Bounded("DunkPerfectPositionOffset", DunkPerfectPositionOffset, 100, "metres");
    r.Bounded("PositionDamping", PositionDamping, 1000, "position damping");
    r.Within("TrampolineAllowedPelvisAngle", TrampolineAllowedPelvisAngle, 0, 180, "degrees");
    r.Within("EasyTrampolineDeathAngle", EasyTrampolineDeathAngle, -360, 360, "degrees");
    r.Within("EasyTrampolineDeathAngleThreshold", EasyTrampolineDeathAngleThreshold, 0, 180, "degrees");
    r.Within("CannonsAllowedPelvisAngle", CannonsAllowedPelvisAngle, 0, 180, "degrees");
    // Each bound is checked by itself first, then against its neighbour.
    r.Above("LowInjuryMax", LowInjuryMax, 0, 1e6f, "collision magnitude");
    r.Above("MediumInjuryMax", MediumInjuryMax, 0, 1e6f, "collision magnitude");
    r.Above("HighInjuryMax", HighInjuryMax, 0, 1e6f, "collision magnitude");
    // DefineInjuryIntensity needs this order. With a low bound of 10 and a medium bound of 8, a
    // magnitude of 9 would be Low and one of 10 would go straight past Medium, which could then
    // never be returned.
    r.Ordered("LowInjuryMax", LowInjuryMax, "MediumInjuryMax", MediumInjuryMax, false, "injury bounds rise");
    r.Ordered("MediumInjuryMax", MediumInjuryMax, "HighInjuryMax", HighInjuryMax, false, "injury bounds rise");
    // A fade end of 0 would make the opacity calculation divide by zero, so it has to be positive.
    r.Above("DetailsFadeEnd", DetailsFadeEnd, 0, 1e4f, "name tag opacity divides by it");
    // The walk and run values are speeds of the animation; PlayerSpeed, checked at the top, is the
    // movement speed.
    r.Above("WalkSpeed", WalkSpeed, 0, 100, "animation speed");
    r.Above("RunSpeed", RunSpeed, 0, 100, "animation speed");
}

}  // namespace Pellow
