#pragma once
#include <string>

#include "engine/core/DataAsset.h"

namespace Pellow {

// One clan badge: its id, background and icon sprites (by name) and shine.
class ClanBadgeConfig : public vb::DataAsset {
public:
    std::string BadgeID;
    std::string ClanBackground;
    std::string ClanIcon;
    bool Shiny = false;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
