#include "foundation/config/CannonConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(CannonConfig);

void CannonConfig::Serialize(vb::FieldIO& io) {
    io("CannonRotationDelay", CannonRotationDelay);
    io("BaseRotateSpeed", BaseRotateSpeed);
    io("BarrelRotateSpeed", BarrelRotateSpeed);
    io("PlayerOffsetFromPivot", PlayerOffsetFromPivot);
    io("BarrelTweenEaseType", BarrelTweenEaseType);
    io("BaseTweenEaseType", BaseTweenEaseType);
    io("RotateBarrelAndBaseAtSameTime", RotateBarrelAndBaseAtSameTime);
    io("CanEnterCannonWhileTucked", CanEnterCannonWhileTucked);
}

}  // namespace Pellow
