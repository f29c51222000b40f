/*
 * Ties the hoop's tuning values to the keys they are stored under and states the range each number
 * has to lie in. Serialize hands the fields to the FieldIO by reference, so the same list serves
 * loading and saving. CheckData looks at the values afterwards and changes none of them; what it
 * finds goes into the caller's list under the same names as the keys.
 */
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

// The two bool fields have no line here, since either value is valid.
void HoopConfig::CheckData(std::vector<std::string>& problems) const {
    ConfigRange r(problems);
    r.Within("BackboardSmashForce", BackboardSmashForce, 0, 10000, "push on the smashed board");
    r.Within("BackboardSmashAngularForce", BackboardSmashAngularForce, 0, 10000, "spin of the smashed board");
    // Durations that the hoop spends moving or holding go through Above, which keeps 0 out, while
    // TimeBeforeSmashing goes through Within because a delay of 0 is a usable setting.
    r.Above("HoldOnTime", HoldOnTime, 0, 60, "seconds the figure hangs on the ring");
    r.Above("TimeToReachMaxBend", TimeToReachMaxBend, 0, 60, "seconds of the ring's bend");
    r.Within("MaxAngleToBendTo", MaxAngleToBendTo, -180, 180, "degrees");
    r.Within("MaxAngleToBendToFever", MaxAngleToBendToFever, -180, 180, "degrees");
    r.Above("TimeToReachMaxBendFever", TimeToReachMaxBendFever, 0, 60, "seconds of the ring's bend");
    r.Within("TimeBeforeSmashing", TimeBeforeSmashing, 0, 60, "seconds");
    r.Within("HoopSpringAmount", HoopSpringAmount, -1000, 1000, "degrees of the spring back");
    r.Within("HoopSpringElasticity", HoopSpringElasticity, 0, 1, "elasticity of the punch");
    r.Above("HoopSpringDuration", HoopSpringDuration, 0, 60, "seconds of the spring back");
    r.WithinInt("HoopSpringVibrato", HoopSpringVibrato, 0, 100, "vibrato of the punch");
}

}  // namespace Pellow
