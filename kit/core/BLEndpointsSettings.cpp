/*
 * Registers the endpoint settings class as an asset with the engine.
 */
#include "kit/core/BLEndpointsSettings.h"

#include "engine/core/TypeRegistry.h"

namespace Brightloop {
VB_ASSET(BLEndpointsSettings);
}
