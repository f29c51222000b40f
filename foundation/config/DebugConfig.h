/*
 * Holds plain on/off values for debug drawing, with no rule linking one to another. Drawing code
 * reads the public members directly, and Serialize passes the same members to the field io by
 * name. As the members are open to all, a change at run time is seen by the next reader of the
 * same asset.
 */
#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Switches of the debug drawings, one per drawing.
class DebugConfig : public vb::DataAsset {
public:
    // Every switch starts as false, so a newly made asset asks for no debug drawing and each
    // drawing must be turned on explicitly. Keep this default for a new switch, so that assets
    // which do not mention it stay as they were.
    bool DrawCharacterAxisY = false;
    bool DrawCharacterAxisYFuture = false;
    bool DrawCharacterAxisXYZ = false;
    bool DrawCharacterAxisXYZUp = false;
    bool DrawCharacterAxisAtPelvis = false;
    bool DrawPortalDirectionRay = false;
    bool DrawPortalAxis = false;
    bool DrawThroughPortalUp = false;
    bool DrawLineToLinkedPortal = false;
    bool DrawPortalEntryExitText = false;
    bool DrawPortalProximity = false;
    bool DrawImpactPoints = false;
    bool DrawNewAxisThroughPortalOnTravel = false;
    bool DrawCharacterPortalExitVelocities = false;
    bool DrawCharacterTeleportedPosition = false;
    bool DrawPortalTravellerBoundingSpheres = false;
    bool DrawPortalCamera = false;
    bool DrawLineFromCameraToPortalBeginTraveledThrough = false;
    bool DrawPortalRenderCameraPosition = false;
    bool DrawCameraTeleportedPosition = false;
    bool DrawPortalLineToPortalCamera = false;
    bool DrawCameraPortalLookAtOffsetPosition = false;
    bool DrawCameraPosition = false;
    bool DrawCameraAsMesh = false;
    bool DrawCameraPositionOverTime = false;
    bool DrawCameraFinalPosition = false;
    bool DrawCameraIntersectionSphere = false;
    bool DrawCameraVisualVolumes = false;
    bool DrawCameraConfigVolumes = false;
    bool DrawCameraPortalExitTargetLerp = false;
    bool DrawCameraPortalTargetPosition = false;
    bool DrawCameraPortalPelvisPosition = false;
    bool DrawCameraPortalTeleportedTarget = false;
    bool DrawNearSliceSphereCast = false;
    bool DrawTargetPosePhysics = false;
    bool DrawLandingAngle = false;
    bool DrawSlicePlane = false;
    bool DrawExplosiveSliceableRadius = false;
    bool DrawTrampolineAxis = false;
    bool DrawTrampoineRight = false;
    bool DrawLevelTargetPath = false;
    bool DrawCharacterCollider = false;
    bool DrawPerceptionCheck = false;
    bool DrawCenterOfMassSphere = false;
    bool DrawCenterOfMassDirectionRay = false;
    bool DrawCenterOfMassTrajectoryRay = false;
    bool DrawCenterOfMassTrajectory = false;
    bool DrawCharacterBounds = false;
    bool DrawPhysicsVolumes = false;
    bool DrawCannonTargetDirections = false;
    bool DrawCannonPlanePosition = false;
    bool DrawSimpleDoTargets = false;

    // A switch added above also needs a line in this method; without one it still compiles and
    // works from code, but it is not passed to io and keeps its default.
    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
