/*
 * Stores the list of inventory items under one key, for loading and saving alike.
 */
#include "foundation/config/InventoryConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(InventoryConfig);

void InventoryConfig::Serialize(vb::FieldIO& io) {
    io("_inventoryItems", _inventoryItems);
}

}  // namespace Pellow
