/*
 * Registers the build tool settings as an asset type.
 */
#include "kit/core/BLToolsSettings.h"

#include "engine/core/TypeRegistry.h"

namespace Brightloop {
VB_ASSET(BLToolsSettings);
}
