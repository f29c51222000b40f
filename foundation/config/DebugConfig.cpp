/*
 * Connects the debug drawing switches to the field io, so that they can be set as data instead of
 * in code. There is no logic here: each switch is passed with its name, and the code that draws
 * has to read the public members itself.
 */
#include "foundation/config/DebugConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(DebugConfig);

// Lists the switches in the order in which the header declares them, which makes a missing one
// easy to find by comparing the two. Each key repeats the member's name letter for letter. The key
// is plain text, so renaming a member in the editor does not rename it; change both together if
// they are to stay alike. All the values are bool, so a key paired with the wrong member compiles
// without complaint and would make one switch act for another.
void DebugConfig::Serialize(vb::FieldIO& io) {
    io("DrawCharacterAxisY", DrawCharacterAxisY);
    io("DrawCharacterAxisYFuture", DrawCharacterAxisYFuture);
    io("DrawCharacterAxisXYZ", DrawCharacterAxisXYZ);
    io("DrawCharacterAxisXYZUp", DrawCharacterAxisXYZUp);
    io("DrawCharacterAxisAtPelvis", DrawCharacterAxisAtPelvis);
    io("DrawPortalDirectionRay", DrawPortalDirectionRay);
    io("DrawPortalAxis", DrawPortalAxis);
    io("DrawThroughPortalUp", DrawThroughPortalUp);
    io("DrawLineToLinkedPortal", DrawLineToLinkedPortal);
    io("DrawPortalEntryExitText", DrawPortalEntryExitText);
    io("DrawPortalProximity", DrawPortalProximity);
    io("DrawImpactPoints", DrawImpactPoints);
    io("DrawNewAxisThroughPortalOnTravel", DrawNewAxisThroughPortalOnTravel);
    io("DrawCharacterPortalExitVelocities", DrawCharacterPortalExitVelocities);
    io("DrawCharacterTeleportedPosition", DrawCharacterTeleportedPosition);
    io("DrawPortalTravellerBoundingSpheres", DrawPortalTravellerBoundingSpheres);
    io("DrawPortalCamera", DrawPortalCamera);
    io("DrawLineFromCameraToPortalBeginTraveledThrough", DrawLineFromCameraToPortalBeginTraveledThrough);
    io("DrawPortalRenderCameraPosition", DrawPortalRenderCameraPosition);
    io("DrawCameraTeleportedPosition", DrawCameraTeleportedPosition);
    io("DrawPortalLineToPortalCamera", DrawPortalLineToPortalCamera);
    io("DrawCameraPortalLookAtOffsetPosition", DrawCameraPortalLookAtOffsetPosition);
    // Several camera switches differ only in the end of their names. They are independent values:
    // setting this one does not set DrawCameraPositionOverTime or DrawCameraFinalPosition.
    io("DrawCameraPosition", DrawCameraPosition);
    io("DrawCameraAsMesh", DrawCameraAsMesh);
    io("DrawCameraPositionOverTime", DrawCameraPositionOverTime);
    io("DrawCameraFinalPosition", DrawCameraFinalPosition);
    io("DrawCameraIntersectionSphere", DrawCameraIntersectionSphere);
    io("DrawCameraVisualVolumes", DrawCameraVisualVolumes);
    io("DrawCameraConfigVolumes", DrawCameraConfigVolumes);
    io("DrawCameraPortalExitTargetLerp", DrawCameraPortalExitTargetLerp);
    io("DrawCameraPortalTargetPosition", DrawCameraPortalTargetPosition);
    io("DrawCameraPortalPelvisPosition", DrawCameraPortalPelvisPosition);
    io("DrawCameraPortalTeleportedTarget", DrawCameraPortalTeleportedTarget);
    io("DrawNearSliceSphereCast", DrawNearSliceSphereCast);
    io("DrawTargetPosePhysics", DrawTargetPosePhysics);
    io("DrawLandingAngle", DrawLandingAngle);
    io("DrawSlicePlane", DrawSlicePlane);
    io("DrawExplosiveSliceableRadius", DrawExplosiveSliceableRadius);
    io("DrawTrampolineAxis", DrawTrampolineAxis);
    io("DrawTrampoineRight", DrawTrampoineRight);
    io("DrawLevelTargetPath", DrawLevelTargetPath);
    io("DrawCharacterCollider", DrawCharacterCollider);
    io("DrawPerceptionCheck", DrawPerceptionCheck);
    io("DrawCenterOfMassSphere", DrawCenterOfMassSphere);
    io("DrawCenterOfMassDirectionRay", DrawCenterOfMassDirectionRay);
    io("DrawCenterOfMassTrajectoryRay", DrawCenterOfMassTrajectoryRay);
    // Separate from DrawCenterOfMassTrajectoryRay above; either can be on without the other.
    io("DrawCenterOfMassTrajectory", DrawCenterOfMassTrajectory);
    io("DrawCharacterBounds", DrawCharacterBounds);
    io("DrawPhysicsVolumes", DrawPhysicsVolumes);
    io("DrawCannonTargetDirections", DrawCannonTargetDirections);
    io("DrawCannonPlanePosition", DrawCannonPlanePosition);
    io("DrawSimpleDoTargets", DrawSimpleDoTargets);
}

}  // namespace Pellow
