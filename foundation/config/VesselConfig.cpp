/*
 * Passes a vessel's tuning to a FieldIO: its type and the rider's offset, then drive, gravity,
 * flips and finally water behaviour. No value is checked or derived on the way.
 */
#include "foundation/config/VesselConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(VesselConfig);

void VesselConfig::Serialize(vb::FieldIO& io) {
    io("Type", Type);
    io("ClipPlayerPelvisOffset", ClipPlayerPelvisOffset);
    io("AccelerationSpeed", AccelerationSpeed);
    io("MaxSpeed", MaxSpeed);
    io("ExtraGravity", ExtraGravity);
    io("ExtraGravityOnGround", ExtraGravityOnGround);
    io("BrakeSpeed", BrakeSpeed);
    io("FlipAxis", FlipAxis);
    io("FlipSpeed", FlipSpeed);
    io("FlipSpeedMax", FlipSpeedMax);
    io("NoFlipDampen", NoFlipDampen);
    // Normal riding, flipping and not flipping have an angular drag each, and water adds a fourth
    // further down.
    io("NormalAngularDrag", NormalAngularDrag);
    io("FlippingAngularDrag", FlippingAngularDrag);
    io("NoFlipAngularDrag", NoFlipAngularDrag);
    io("DisplacementAmount", DisplacementAmount);
    io("WaterYDamping", WaterYDamping);
    io("WaterUprightForce", WaterUprightForce);
    io("WaterAngularDrag", WaterAngularDrag);
    // Acceleration, maximum speed and braking have their own water values, so tuning them leaves
    // the ones above unchanged.
    io("WaterAccelerationSpeed", WaterAccelerationSpeed);
    io("WaterMaxSpeed", WaterMaxSpeed);
    io("WaterBrakeSpeed", WaterBrakeSpeed);
    io("WaterLevelOffset", WaterLevelOffset);
    io("WaterLevelAccelerateOffset", WaterLevelAccelerateOffset);
    io("AddedWaterTorque", AddedWaterTorque);
    io("UprightTorque", UprightTorque);
}

}  // namespace Pellow
