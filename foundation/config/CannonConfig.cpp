/*
 * Registers the cannon's tuning as an asset type, ties its fields to their stored names and checks
 * the delay and the two turn speeds against the ranges play can use.
 */
#include "foundation/config/CannonConfig.h"

#include "foundation/config/ConfigRange.h"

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

void CannonConfig::CheckData(std::vector<std::string>& problems) const {
    ConfigRange r(problems);
    r.Within("CannonRotationDelay", CannonRotationDelay, 0, 60, "seconds");
    // A turn lasts angle / speed, so a speed of zero would never finish it; at the default 0.5, a
    // turn of 90 degrees takes 180 seconds.
    r.Above("BaseRotateSpeed", BaseRotateSpeed, 0, 1e5f, "degrees per second; a turn takes angle / speed");
    r.Above("BarrelRotateSpeed", BarrelRotateSpeed, 0, 1e5f, "degrees per second; a turn takes angle / speed");
}

}  // namespace Pellow
