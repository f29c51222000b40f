#pragma once
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "foundation/config/ClanBadgeConfig.h"

namespace Pellow {

// The badges a clan can pick, and the one shown for an unknown badge id.
class ClanBadgesConfig : public vb::DataAsset {
public:
    ClanBadgeConfig* DefaultBadgeConfig = nullptr;
    std::vector<ClanBadgeConfig*> ClanBadges;

    // The first badge, in list order, whose BadgeID equals the id; else DefaultBadgeConfig.
    ClanBadgeConfig* GetClanBadgeFromID(const std::string& badgeId) const;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
