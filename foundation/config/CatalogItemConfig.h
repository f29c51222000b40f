#pragma once
#include "foundation/config/CatalogBaseConfig.h"
#include "foundation/shared/InventoryItemType.h"

namespace Pellow {

// A catalogue inventory item.
class CatalogItemConfig : public CatalogBaseConfig {
public:
    ::Pellow::InventoryItemType InventoryItemType = ::Pellow::InventoryItemType::Unknown;

    // The base step, then the inventory item type from ItemClass (any letter case). False when the item
    // is not an inventory item or its class names no inventory item type.
    bool SetServerValues(const BackendCatalogItem& item) override;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
