/*
 * Registers the clan badge as an asset type and ties its four fields to their stored names.
 */
#include "foundation/config/ClanBadgeConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(ClanBadgeConfig);

void ClanBadgeConfig::Serialize(vb::FieldIO& io) {
    io("BadgeID", BadgeID);
    io("ClanBackground", ClanBackground);
    io("ClanIcon", ClanIcon);
    io("Shiny", Shiny);
}

}  // namespace Pellow
