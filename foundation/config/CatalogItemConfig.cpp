/*
 * Registers the inventory item entry and extends the backend sync with the item type named by its
 * class.
 */
#include "foundation/config/CatalogItemConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(CatalogItemConfig);

void CatalogItemConfig::Serialize(vb::FieldIO& io) {
    CatalogBaseConfig::Serialize(io);
    io("InventoryItemType", InventoryItemType);
}

bool CatalogItemConfig::SetServerValues(const BackendCatalogItem& item) {
    // Fills ItemType and ItemClass, which the two checks below depend on; its own result is always
    // true and so is not tested.
    CatalogBaseConfig::SetServerValues(item);
    if (ItemType != CatalogItemType::InventoryItem) {
        vb::Log::Error("Trying to set values for CatalogItemConfig using an item of type '" +
                       vb::EnumToString(ItemType) + "'");
        return false;
    }
    if (!vb::TryParseEnum(ItemClass, InventoryItemType, true)) {
        // An unmatched class leaves Unknown rather than the type of an earlier sync.
        InventoryItemType = ::Pellow::InventoryItemType::Unknown;
        vb::Log::Error("Inventory Item '" + DisplayName + "' has an ItemClass '" + ItemClass +
                       "' that does not match any InventoryItemType");
        return false;
    }
    return true;
}

}  // namespace Pellow
