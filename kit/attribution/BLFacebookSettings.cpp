/*
 * Registers the social app-events settings class as an engine asset type.
 */
#include "kit/attribution/BLFacebookSettings.h"

#include "engine/core/TypeRegistry.h"

namespace Brightloop {
VB_ASSET(BLFacebookSettings);
}
