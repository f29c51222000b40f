/*
 * Describes a camera placed by radius, polar angle and elevation around a target, with easing,
 * sway and framing settings. Serialize passes the fields through FieldIO, and CheckData tests them
 * against plausible ranges, adding what it finds to the caller's list. The check is const, so a
 * value out of range is reported and never corrected. A new numeric field needs a line in both
 * methods to be stored and checked.
 */
#include "foundation/config/CameraConfig.h"

#include "engine/core/FieldIO.h"
#include "foundation/config/ConfigRange.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(CameraConfig);

void CameraConfig::Serialize(vb::FieldIO& io) {
    io("TargetOffset", TargetOffset);
    // The key is spelled like the field, and CheckData reports it the same way; changing the
    // spelling here alone would lose the match with existing data.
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

void CameraConfig::CheckData(std::vector<std::string>& problems) const {
    ConfigRange r(problems);
    r.Bounded("TargetOffset", TargetOffset, 1000, "metres");
    r.Bounded("PositionOffet", PositionOffet, 1000, "metres");
    r.Bounded("LookAtOffset", LookAtOffset, 1000, "metres");
    // The camera sits on a sphere around its target and looks at it: no radius, no direction to look.
    r.Above("Radius", Radius, 0, 10000, "metres from the target");
    // Polar and Elevation are in radians but Tilt is in degrees. The limit of 1000 radians is
    // about 159 turns, so it catches absurd values and does not hold the angle to one turn.
    r.Within("Polar", Polar, -1000, 1000, "radians");
    r.Within("Elevation", Elevation, -1000, 1000, "radians");
    r.Within("Tilt", Tilt, -360, 360, "degrees");
    // Each pair carries the field's name for the report, so one loop can hold all these rates to
    // the same range.
    const std::pair<const char*, float> easings[] = {
        {"TargetEasing", TargetEasing},       {"TargetOffsetEasing", TargetOffsetEasing},
        {"RadiusEasing", RadiusEasing},       {"PolarEasing", PolarEasing},
        {"ElevationEasing", ElevationEasing}, {"TiltEasing", TiltEasing},
        {"LookAtOffsetEasing", LookAtOffsetEasing}, {"FOVEasing", FOVEasing},
        {"NearClipEasing", NearClipEasing},   {"MultiTargetMovementEasing", MultiTargetMovementEasing}};
    for (auto& [field, value] : easings) r.Within(field, value, 0, 1000, "easing rate (0 snaps)");
    // A perspective view needs an angle between 0 and 180 degrees, as the tangent of half the
    // angle grows without bound towards 180.
    r.Above("FOV", FOV, 0, 179, "vertical field of view in degrees");
    // OrthSize is checked only for an orthographic camera, so a perspective one may carry any
    // value there without a report.
    if (Orthographic) r.Above("OrthSize", OrthSize, 0, 10000, "half height of an orthographic view");
    r.Within("EasingDampner", EasingDampner, 0, 1000, "a factor");
    // The sway values are checked even when UseSinRotation is off, and may be negative.
    r.Within("SinPolarAmount", SinPolarAmount, -1000, 1000, "radians");
    r.Within("SinPolarSpeed", SinPolarSpeed, -1000, 1000, "a rate");
    r.Within("SinElevationAmount", SinElevationAmount, -1000, 1000, "radians");
    r.Within("SinElevationSpeed", SinElevationSpeed, -1000, 1000, "a rate");
    // A near plane at zero distance would break the depth mapping of a perspective projection.
    r.Above("NearClip", NearClip, 0, 100, "metres to the near plane");
    for (auto& [field, value] : {std::pair<const char*, float>{"PaddingLeft", PaddingLeft}, {"PaddingRight", PaddingRight},
                                 {"PaddingTop", PaddingTop}, {"PaddingBottom", PaddingBottom}})
        r.Within(field, value, -1000, 1000, "framing padding");
}

}  // namespace Pellow
