#pragma once
#include <string>

#include "engine/core/FieldIO.h"

namespace Pellow {

// The JSON a backend catalogue item carries as custom data.
struct CatalogItemCustomData {
    // The id of the item this one upgrades into; empty when it does not upgrade.
    std::string Upgrade;

    void Serialize(vb::FieldIO& io) { io("Upgrade", Upgrade); }
};

}  // namespace Pellow
