/*
 * Tracks owned containers and counts down their uses. Both Unlock and Upgrade spend through
 * ConsumeItem, and all changes stay in memory until the caller stores them. Callbacks run before
 * the method returns.
 */
#include "foundation/inventory/ClientInventoryContainers.h"

#include "engine/core/Log.h"
#include "foundation/config/CatalogBaseConfig.h"
#include "foundation/inventory/IItemConfigSource.h"

namespace Pellow {

void ClientInventoryContainers::GrantLocally(const std::string& id, int amount) {
    _containers.GrantLocally(id, amount, _economy);
}

void ClientInventoryContainers::Equip(const std::string&) {
    vb::Log::Error("Equipping a container is not implemented");
}

std::vector<InventoryItem*> ClientInventoryContainers::GetEquipedItems() {
    vb::Log::Error("Containers are never equipped");
    return {};
}

// Drops the old contents first, so a container absent from the list is no longer owned afterwards.
void ClientInventoryContainers::ProcessRawData(const std::vector<vb::hosted::ItemInstance>& items) {
    _containers.Clear();
    for (const auto& instance : items) {
        std::string itemId = instance.ItemId.value_or("");
        CatalogBaseConfig* config = _economy.GetItemConfig(itemId);
        if (!config) {
            vb::Log::Error("NULL config for item " + itemId);
            continue;
        }
        if (config->ItemType == CatalogItemType::Container)
            _containers.Put(std::make_unique<InventoryItem>(instance, config));
    }
}

void ClientInventoryContainers::ConsumeItem(const std::string& id, int amount) {
    InventoryItem* item = _containers.Find(id);
    if (!item) return;
    auto& uses = item->ItemInstance().RemainingUses;
    if (!uses) return;
    // With 3 uses and an amount of 1, 2 are left and written back; with 1 use, 0 are left and the
    // item is removed. An amount above the remaining uses also removes it, so a negative count is
    // never kept.
    int left = *uses - amount;
    if (left <= 0)
        _containers.Remove(id);
    else
        uses = left;
}

// A container that is not owned and one that has no upgrade fail alike, with
// ContainerCannotBeUpgraded and nothing spent.
void ClientInventoryContainers::Upgrade(const std::string& id, OnUpgraded onSuccess, OnFailure onFailure) {
    InventoryItem* item = _containers.Find(id);
    CatalogBaseConfig* config = item ? item->CatalogBaseConfig() : nullptr;
    if (!config || config->UpgradesTo.empty()) {
        if (onFailure) onFailure(PellowError(PellowErrorCode::ContainerCannotBeUpgraded));
        return;
    }
    std::string upgradesTo = config->UpgradesTo;
    // This may delete the item, so the pointer found above must not be used from here on.
    ConsumeItem(id, 1);
    // Offline nobody else grants the upgraded container, so it is granted here; without this the
    // player would lose the container they upgraded.
    CatalogBaseConfig* target = _economy.GetItemConfig(upgradesTo);
    if (target) {
        // A usage count of 5 grants 5 uses; a count of 0 grants 1, so that the new container can
        // be opened once.
        int uses = target->Consumable.UsageCount > 0 ? static_cast<int>(target->Consumable.UsageCount) : 1;
        GrantLocally(upgradesTo, uses);
    }
    if (onSuccess) onSuccess(upgradesTo);
}

void ClientInventoryContainers::Unlock(const std::string& id, OnUnlocked onSuccess, OnFailure onFailure) {
    // Spending a container the player no longer has would pay its contents again.
    if (!Owns(id)) {
        if (onFailure) onFailure(PellowError(PellowErrorCode::InventoryItemNotFound));
        return;
    }
    // The contents are not known here, so success is reported with an empty list.
    ConsumeItem(id, 1);
    if (onSuccess) onSuccess({});
}

}  // namespace Pellow
