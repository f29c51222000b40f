#pragma once
#include <string>

#include "foundation/titledata/TitleDataReward.h"
#include "hosted/ItemInstance.h"

namespace Pellow {

class CatalogBaseConfig;

// An owned catalogue item: the backend's item instance with the item's configuration.
class InventoryItem {
public:
    InventoryItem(vb::hosted::ItemInstance itemInstance, CatalogBaseConfig* catalogConfig);

    const std::string& ID() const { return _id; }
    vb::hosted::ItemInstance& ItemInstance() { return _itemInstance; }
    const vb::hosted::ItemInstance& ItemInstance() const { return _itemInstance; }
    ::Pellow::CatalogBaseConfig* CatalogBaseConfig() const { return _catalogConfig; }

    // The item as a reward of one.
    TitleDataReward GetAsReward() const;

private:
    std::string _id;
    vb::hosted::ItemInstance _itemInstance;
    ::Pellow::CatalogBaseConfig* _catalogConfig;
};

}  // namespace Pellow
