/*
 * Registers the analytics settings asset type with the engine's type registry.
 */
#include "kit/analytics/BLAnalyticsSettings.h"

#include "engine/core/TypeRegistry.h"

namespace Brightloop {
VB_ASSET(BLAnalyticsSettings);
}
