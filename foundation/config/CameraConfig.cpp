#include "foundation/config/CameraConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(CameraConfig);

void CameraConfig::Serialize(vb::FieldIO& io) {
    io("TargetOffset", TargetOffset);
    io("PositionOffet", PositionOffet);
    io("LookAtOffset", LookAtOffset);
    io("Radius", Radius);
    io("Polar", Polar);
    io("Elevation", Elevation);
    io("Tilt", Tilt);
    io("TargetEasing", TargetEasing);
    io("TargetOffsetEasing", TargetOffsetEasing);
    io("RadiusEasing", RadiusEasing);
    io("PolarEasing", PolarEasing);
    io("ElevationEasing", ElevationEasing);
    io("TiltEasing", TiltEasing);
    io("LookAtOffsetEasing", LookAtOffsetEasing);
    io("RotateTargetOffsetToCharacterDirection", RotateTargetOffsetToCharacterDirection);
    io("RotatePolarToCharacterDirection", RotatePolarToCharacterDirection);
    io("RotateElevationToCharacterDirection", RotateElevationToCharacterDirection);
    io("FOV", FOV);
    io("FOVEasing", FOVEasing);
    io("Orthographic", Orthographic);
    io("OrthSize", OrthSize);
    io("CartesianEasing", CartesianEasing);
    io("EasingDampner", EasingDampner);
    io("EasingRotate", EasingRotate);
    io("UseSinRotation", UseSinRotation);
    io("SinPolarAmount", SinPolarAmount);
    io("SinPolarSpeed", SinPolarSpeed);
    io("SinElevationAmount", SinElevationAmount);
    io("SinElevationSpeed", SinElevationSpeed);
    io("NearClip", NearClip);
    io("NearClipEasing", NearClipEasing);
    io("PhysicsOverlapCheck", PhysicsOverlapCheck);
    io("DynamicTargetsInView", DynamicTargetsInView);
    io("MultiTargetMovementEasing", MultiTargetMovementEasing);
    io("PaddingLeft", PaddingLeft);
    io("PaddingRight", PaddingRight);
    io("PaddingTop", PaddingTop);
    io("PaddingBottom", PaddingBottom);
}

}  // namespace Pellow
