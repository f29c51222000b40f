#pragma once
#include "engine/math/Vector3.h"

namespace Pellow {

class CameraConfig;

// The live copy of a camera preset that the rig reads every physics step. The game camera refills it
// from the preset of the moment and then adjusts a few fields (cannon heading, start elevation).
// Angles are degrees. The defaults are those of a record made without a preset.
class CameraConfigData {
public:
    CameraConfigData() = default;
    // The defaults, then every field of the preset.
    explicit CameraConfigData(const CameraConfig* config);

    // Copies every field of the preset and remembers it; nothing when the preset is missing.
    void UpdateData(const CameraConfig* config);

    const CameraConfig* OriginalConfig = nullptr;
    float Radius = 10.0f;
    float Polar = -1.58f;
    float Elevation = 0.6f;
    float Tilt = 0.0f;
    float TargetEasing = 1.0f;
    float TargetOffsetEasing = 1.0f;
    float RadiusEasing = 0.0f;
    float PolarEasing = 0.0f;
    float ElevationEasing = 0.0f;
    float TiltEasing = 0.0f;
    float LookAtOffsetEasing = 0.0f;
    bool RotateTargetOffsetToCharacterDirection = false;
    bool RotatePolarToCharacterDirection = false;
    bool RotateElevationToCharacterDirection = false;
    vb::Vector3 TargetOffset;
    vb::Vector3 PositionOffset;
    vb::Vector3 LookAtOffset;
    float FOV = 0.0f;
    float FOVEasing = 1.0f;
    bool Orthographic = false;
    float OrthSize = 10.0f;
    bool CartesianEasing = false;
    vb::Vector3 EasingDampner{1.0f, 1.0f, 1.0f};
    bool LookAtEasing = false;
    bool UseSinRotation = false;
    float SinPolarAmount = 0.0f;
    float SinPolarSpeed = 0.0f;
    float SinElevationAmount = 0.0f;
    float SinElevationSpeed = 0.0f;
    float NearClip = 0.05f;
    float NearClipEasing = 10.0f;
    bool PhysicsOverlapCheck = false;
    bool DynamicTargetsInView = false;
    float MultiTargetMovementEasing = 1.0f;
    float PaddingLeft = 5.0f;
    float PaddingRight = 5.0f;
    float PaddingTop = 5.0f;
    float PaddingBottom = 5.0f;
};

}  // namespace Pellow
