/*
 * Registers the clan level limits as an asset type and ties both to their stored names.
 */
#include "foundation/config/ClanConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(ClanConfig);

void ClanConfig::Serialize(vb::FieldIO& io) {
    io("MaximumClanRequiredLevel", MaximumClanRequiredLevel);
    io("DefaultClanLevel", DefaultClanLevel);
}

}  // namespace Pellow
