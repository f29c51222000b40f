/*
 * Credits uses of an item to the inventory held in memory, building an unowned item from its
 * config before it goes through Put.
 */
#include "foundation/inventory/InventoryMap.h"

#include "foundation/config/CatalogBaseConfig.h"

namespace Pellow {

void InventoryMap::GrantLocally(const std::string& id, int amount, IItemConfigSource& economy) {
    if (InventoryItem* owned = Find(id)) {
        auto& uses = owned->ItemInstance().RemainingUses;
        // An owned item without a use count keeps none, and amount is ignored.
        if (uses) *uses += amount;
        return;
    }
    CatalogBaseConfig* config = economy.GetItemConfig(id);
    if (!config) return;
    vb::hosted::ItemInstance instance;
    instance.DisplayName = config->DisplayName;
    instance.ItemId = config->ItemId;
    instance.RemainingUses = amount;
    Put(std::make_unique<InventoryItem>(std::move(instance), config));
}

}  // namespace Pellow
