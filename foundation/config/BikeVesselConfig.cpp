/*
 * Passes the bike's wheel, suspension, motor and upright settings through FieldIO after the base
 * class has handled its own, which would be left out without that first call.
 */
#include "foundation/config/BikeVesselConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(BikeVesselConfig);

void BikeVesselConfig::Serialize(vb::FieldIO& io) {
    VesselConfig::Serialize(io);
    io("WheelStiffness", WheelStiffness);
    io("SuspensionSpringyness", SuspensionSpringyness);
    io("SuspensionDamper", SuspensionDamper);
    io("MotorTorque", MotorTorque);
    io("BrakeTorque", BrakeTorque);
    io("BikeUprightTorqueUpsideDown", BikeUprightTorqueUpsideDown);
    io("BikeUprightTorque", BikeUprightTorque);
}

}  // namespace Pellow
