/*
 * Registers the settings class as an asset type with the engine.
 */
#include "kit/core/BLRemoteConfigSettings.h"

#include "engine/core/TypeRegistry.h"

namespace Brightloop {
VB_ASSET(BLRemoteConfigSettings);
}
