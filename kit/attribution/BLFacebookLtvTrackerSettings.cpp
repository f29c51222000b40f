/*
 * Registers the revenue-threshold settings class with the engine as an asset type.
 */
#include "kit/attribution/BLFacebookLtvTrackerSettings.h"

#include "engine/core/TypeRegistry.h"

namespace Brightloop {
VB_ASSET(BLFacebookLtvTrackerSettings);
}
