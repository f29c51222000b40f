/*
 * Registers the attribution manager's settings class as an engine asset type.
 */
#include "kit/attribution/BLMMPSettings.h"

#include "engine/core/TypeRegistry.h"

namespace Brightloop {
VB_ASSET(BLMMPSettings);
}
