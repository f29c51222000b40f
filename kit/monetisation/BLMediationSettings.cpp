/*
 * Registers the mediation settings asset type with the engine's type registry.
 */
#include "kit/monetisation/BLMediationSettings.h"

#include "engine/core/TypeRegistry.h"

namespace Brightloop {
VB_ASSET(BLMediationSettings);
}
