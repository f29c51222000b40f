/*
 * Copies a preset field by field into a record that can be changed without touching the preset.
 * The constructor and later refills share UpdateData, so a field added to the record needs a line
 * there, or it keeps its old value after a refill. The copy is taken at the time of the call:
 * later edits to the preset show up only after another call.
 */
#include "rendering/cameras/CameraConfigData.h"

#include "foundation/config/CameraConfig.h"

namespace Pellow {

CameraConfigData::CameraConfigData(const CameraConfig* config) { UpdateData(config); }

void CameraConfigData::UpdateData(const CameraConfig* c) {
    // A null preset leaves everything as it was, OriginalConfig included, so a new record keeps
    // its defaults.
    if (!c) return;
    OriginalConfig = c;
    TargetOffset = c->TargetOffset;
    PositionOffset = c->PositionOffet;
    LookAtOffset = c->LookAtOffset;
    Radius = c->Radius;
    Polar = c->Polar;
    Elevation = c->Elevation;
    Tilt = c->Tilt;
    TargetEasing = c->TargetEasing;
    TargetOffsetEasing = c->TargetOffsetEasing;
    RadiusEasing = c->RadiusEasing;
    PolarEasing = c->PolarEasing;
    ElevationEasing = c->ElevationEasing;
    TiltEasing = c->TiltEasing;
    LookAtOffsetEasing = c->LookAtOffsetEasing;
    RotateTargetOffsetToCharacterDirection = c->RotateTargetOffsetToCharacterDirection;
    RotatePolarToCharacterDirection = c->RotatePolarToCharacterDirection;
    RotateElevationToCharacterDirection = c->RotateElevationToCharacterDirection;
    FOV = c->FOV;
    FOVEasing = c->FOVEasing;
    Orthographic = c->Orthographic;
    OrthSize = c->OrthSize;
    CartesianEasing = c->CartesianEasing;
    // The preset holds one damping number for all axes; 0.5 becomes (0.5, 0.5, 0.5).
    EasingDampner = vb::Vector3(c->EasingDampner, c->EasingDampner, c->EasingDampner);
    LookAtEasing = c->EasingRotate;
    UseSinRotation = c->UseSinRotation;
    SinPolarAmount = c->SinPolarAmount;
    SinPolarSpeed = c->SinPolarSpeed;
    SinElevationAmount = c->SinElevationAmount;
    SinElevationSpeed = c->SinElevationSpeed;
    NearClip = c->NearClip;
    NearClipEasing = c->NearClipEasing;
    PhysicsOverlapCheck = c->PhysicsOverlapCheck;
    DynamicTargetsInView = c->DynamicTargetsInView;
    MultiTargetMovementEasing = c->MultiTargetMovementEasing;
    PaddingLeft = c->PaddingLeft;
    PaddingRight = c->PaddingRight;
    PaddingTop = c->PaddingTop;
    PaddingBottom = c->PaddingBottom;
}

}  // namespace Pellow
