#include "foundation/config/HoopConfig.h"

#include "foundation/config/ConfigRange.h"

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

void HoopConfig::CheckData(std::vector<std::string>& problems) const {
    ConfigRange r(problems);
    r.Within("TimeToReachMaxBend", TimeToReachMaxBend, 0, 60, "seconds");
    r.Within("MaxAngleToBendTo", MaxAngleToBendTo, -180, 180, "degrees");
    r.Within("MaxAngleToBendToFever", MaxAngleToBendToFever, -180, 180, "degrees");
    r.Within("TimeToReachMaxBendFever", TimeToReachMaxBendFever, 0, 60, "seconds");
    r.Within("TimeBeforeSmashing", TimeBeforeSmashing, 0, 60, "seconds");
    r.Within("HoopSpringDuration", HoopSpringDuration, 0, 60, "seconds");
    r.WithinInt("HoopSpringVibrato", HoopSpringVibrato, 0, 100, "vibrato of the punch");
}

}  // namespace Pellow
