/*
 * Passes the catalogue maps and the currency icon names to the field io, each under its member's
 * name.
 */
#include "foundation/config/EconomyConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(EconomyConfig);

void EconomyConfig::Serialize(vb::FieldIO& io) {
    io("SCIcon", SCIcon);
    io("HCIcon", HCIcon);
    // The maps hold pointers to separate item assets, keyed by text, so each id occurs at most
    // once in each map.
    io("CatalogCharacters", CatalogCharacters);
    io("CatalogInventoryItems", CatalogInventoryItems);
    io("CatalogBundles", CatalogBundles);
    io("CatalogContainers", CatalogContainers);
}

}  // namespace Pellow
