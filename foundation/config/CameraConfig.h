/*
 * Stores the tuning of one camera preset as a data asset. The numbers and flags carry defaults in
 * the class, so a preset that sets none of them still has a usable value in each, while the three
 * vectors rely on what Vector3 starts with. Serialize passes the fields through a FieldIO, and
 * CheckData reports on the values afterwards without altering them.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/math/Vector3.h"

namespace Pellow {

// A camera preset: placement around the target (radius, polar and elevation angles), easing,
// field of view and multi-target framing. The registry holds the default one.
class CameraConfig : public vb::DataAsset {
public:
    vb::Vector3 TargetOffset;
    vb::Vector3 PositionOffet;
    vb::Vector3 LookAtOffset;
    float Radius = 10.0f;
    float Polar = -1.58f;
    float Elevation = 0.6f;
    float Tilt = 0.0f;
    float TargetEasing = 5.0f;
    float TargetOffsetEasing = 5.0f;
    float RadiusEasing = 30.0f;
    float PolarEasing = 30.0f;
    float ElevationEasing = 30.0f;
    float TiltEasing = 30.0f;
    float LookAtOffsetEasing = 30.0f;
    bool RotateTargetOffsetToCharacterDirection = false;
    bool RotatePolarToCharacterDirection = false;
    bool RotateElevationToCharacterDirection = false;
    float FOV = 75.0f;
    float FOVEasing = 10.0f;
    bool Orthographic = false;
    float OrthSize = 10.0f;
    bool CartesianEasing = false;
    float EasingDampner = 0.1f;
    bool EasingRotate = false;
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

    // Not const, because the same kind of pass that reads the fields may also assign them.
    void Serialize(vb::FieldIO& io) override;
    // Const, so it can only add messages to the caller's list; it cannot correct a value.
    void CheckData(std::vector<std::string>& problems) const override;
};

}  // namespace Pellow
