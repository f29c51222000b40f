/*
 * Registers the hosted analytics settings asset type with the engine's type registry.
 */
#include "kit/analytics/BLFirebaseSettings.h"

#include "engine/core/TypeRegistry.h"

namespace Brightloop {
VB_ASSET(BLFirebaseSettings);
}
