#include "foundation/config/WormholeConfig.h"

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

}  // namespace Pellow
