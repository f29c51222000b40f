/*
 * Joins an item instance to its catalogue configuration, which may be null.
 */
#include "foundation/inventory/InventoryItem.h"

#include "foundation/config/CatalogBaseConfig.h"

namespace Pellow {

// The id is read from itemInstance before that is moved away, so _id must stay declared ahead of
// _itemInstance.
InventoryItem::InventoryItem(vb::hosted::ItemInstance itemInstance, ::Pellow::CatalogBaseConfig* catalogConfig)
    : _id(catalogConfig ? catalogConfig->ItemId : itemInstance.ItemId.value_or("")),
      _itemInstance(std::move(itemInstance)),
      _catalogConfig(catalogConfig) {}

TitleDataReward InventoryItem::GetAsReward() const {
    TitleDataReward reward;
    reward.IsCurrency = false;
    reward.CatalogItemID = _itemInstance.ItemId;
    return reward;
}

}  // namespace Pellow
