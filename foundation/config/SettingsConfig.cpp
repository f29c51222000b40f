/*
 * Hands the two service ids to a FieldIO, each keyed by its member name.
 */
#include "foundation/config/SettingsConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(SettingsConfig);

void SettingsConfig::Serialize(vb::FieldIO& io) {
    io("PlayfabID", PlayfabID);
    io("PubnubID", PubnubID);
}

}  // namespace Pellow
