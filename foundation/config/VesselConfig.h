/*
 * Holds the tuning numbers of one vessel type as plain data; its only method passes them to a
 * FieldIO.
 */
#pragma once
#include "engine/core/DataAsset.h"
#include "engine/math/Vector3.h"
#include "mechanics/VesselType.h"

namespace Pellow {

// Tuning of a ridden vessel: drive, gravity, flips and water behaviour.
class VesselConfig : public vb::DataAsset {
public:
    VesselType Type = VesselType::Coaster;
    vb::Vector3 ClipPlayerPelvisOffset;
    float AccelerationSpeed = 10.0f;
    float MaxSpeed = 20.0f;
    float ExtraGravity = 5.0f;
    float ExtraGravityOnGround = 10.0f;
    float BrakeSpeed = 10.0f;
    // A unit vector along Y by default. Nothing in this class normalises another value.
    vb::Vector3 FlipAxis{0.0f, 1.0f, 0.0f};
    float FlipSpeed = 10.0f;
    // Starts equal to FlipSpeed. The two are independent fields, so look at both when changing
    // one.
    float FlipSpeedMax = 10.0f;
    float NoFlipDampen = 5.0f;
    float NormalAngularDrag = 0.0f;
    float FlippingAngularDrag = 0.0f;
    float NoFlipAngularDrag = 1.0f;
    float DisplacementAmount = 3.0f;
    float WaterYDamping = 0.2f;
    float WaterUprightForce = 2.0f;
    float WaterAngularDrag = 0.5f;
    // Water driving starts with the same 10, 20 and 10 as driving on the ground.
    float WaterAccelerationSpeed = 10.0f;
    float WaterMaxSpeed = 20.0f;
    float WaterBrakeSpeed = 10.0f;
    float WaterLevelOffset = 0.0f;
    float WaterLevelAccelerateOffset = 0.0f;
    vb::Vector3 AddedWaterTorque;
    float UprightTorque = 10.0f;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
