/*
 * Registers the device tracking module and its settings with the engine.
 */
#include "kit/consent/BLDeviceATT.h"

#include "engine/core/TypeRegistry.h"

namespace Brightloop {

VB_COMPONENT(BLDeviceATT);
VB_ASSET(BLDeviceATTSettings);

}  // namespace Brightloop
