/*
 * Enters this settings class as an asset in the engine's type registry.
 */
#include "kit/remoteconfig/BLOVRemoteConfigNetworkAttributionSettings.h"

#include "engine/core/TypeRegistry.h"

namespace Brightloop {
VB_ASSET(BLOVRemoteConfigNetworkAttributionSettings);
}
