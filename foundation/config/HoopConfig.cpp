#include "foundation/config/HoopConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(HoopConfig);

void HoopConfig::Serialize(vb::FieldIO& io) {
    io("BackboardSmashForce", BackboardSmashForce);
    io("BackboardSmashAngularForce", BackboardSmashAngularForce);
    io("HoldOnTime", HoldOnTime);
    io("TimeToReachMaxBend", TimeToReachMaxBend);
    io("MaxAngleToBendTo", MaxAngleToBendTo);
    io("MaxAngleToBendToFever", MaxAngleToBendToFever);
    io("TimeToReachMaxBendFever", TimeToReachMaxBendFever);
    io("TimeBeforeSmashing", TimeBeforeSmashing);
    io("HoopSpringAmount", HoopSpringAmount);
    io("HoopSpringElasticity", HoopSpringElasticity);
    io("HoopSpringDuration", HoopSpringDuration);
    io("HoopSpringVibrato", HoopSpringVibrato);
    io("MakeHoopFallOff", MakeHoopFallOff);
    io("DoSlowMoOnShatter", DoSlowMoOnShatter);
}

}  // namespace Pellow
