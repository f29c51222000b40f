/*
 * Adds the main client's settings class to the engine's type registry.
 */
#include "kit/remoteconfig/BLOVRemoteConfigSettings.h"

#include "engine/core/TypeRegistry.h"

namespace Brightloop {
VB_ASSET(BLOVRemoteConfigSettings);
}
