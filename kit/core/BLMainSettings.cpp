/*
 * Registers the main settings class as an asset with the engine.
 */
#include "kit/core/BLMainSettings.h"

#include "engine/core/TypeRegistry.h"

namespace Brightloop {
VB_ASSET(BLMainSettings);
}
