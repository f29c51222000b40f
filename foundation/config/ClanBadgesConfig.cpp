/*
 * Registers the badge list and finds a badge by id, falling back to the default.
 */
#include "foundation/config/ClanBadgesConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(ClanBadgesConfig);

void ClanBadgesConfig::Serialize(vb::FieldIO& io) {
    io("DefaultBadgeConfig", DefaultBadgeConfig);
    io("ClanBadges", ClanBadges);
}

ClanBadgeConfig* ClanBadgesConfig::GetClanBadgeFromID(const std::string& badgeId) const {
    for (ClanBadgeConfig* badge : ClanBadges)
        if (badge && badge->BadgeID == badgeId) return badge;
    // The result is null when no badge matches and no default is set, so callers must allow for
    // that.
    return DefaultBadgeConfig;
}

}  // namespace Pellow
