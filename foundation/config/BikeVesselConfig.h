/*
 * Adds wheel, suspension, drive and upright settings to those of a general vessel; the values here
 * are what a new config holds until something overwrites them.
 */
#pragma once
#include "foundation/config/VesselConfig.h"

namespace Pellow {

// A vessel with wheels and suspension.
class BikeVesselConfig : public VesselConfig {
public:
    float WheelStiffness = 0.5f;
    float SuspensionSpringyness = 3500.0f;
    float SuspensionDamper = 200.0f;
    float MotorTorque = 10.0f;
    float BrakeTorque = 300.0f;
    float BikeUprightTorqueUpsideDown = 1.0f;
    float BikeUprightTorque = 1.0f;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
