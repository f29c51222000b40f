/*
 * Serializes the wormhole's forces, spin and timings, and checks the durations and the spin limit.
 * The force and torque vectors, the force mode and the damper go through without a range.
 */
#include "foundation/config/WormholeConfig.h"

#include "foundation/config/ConfigRange.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(WormholeConfig);

void WormholeConfig::Serialize(vb::FieldIO& io) {
    io("EntranceForceDuration", EntranceForceDuration);
    io("EntranceForce", EntranceForce);
    io("EntranceForceMode", EntranceForceMode);
    io("WormholeTorque", WormholeTorque);
    io("RotateForceMax", RotateForceMax);
    io("AngularXDrivePositionDamper", AngularXDrivePositionDamper);
    io("TimeBeforeShowZoneComplete", TimeBeforeShowZoneComplete);
    io("TimeBeforeLoadingNextMap", TimeBeforeLoadingNextMap);
}

void WormholeConfig::CheckData(std::vector<std::string>& problems) const {
    ConfigRange r(problems);
    r.Within("EntranceForceDuration", EntranceForceDuration, 0, 60, "seconds");
    r.Within("RotateForceMax", RotateForceMax, 0, 1000, "spin limit");
    // The two waits are checked one by one and not against each other: 5 and 2 would pass just as
    // the defaults 2 and 5 do.
    r.Within("TimeBeforeShowZoneComplete", TimeBeforeShowZoneComplete, 0, 60, "seconds");
    r.Within("TimeBeforeLoadingNextMap", TimeBeforeLoadingNextMap, 0, 60, "seconds");
}

}  // namespace Pellow
