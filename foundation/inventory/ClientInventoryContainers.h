#pragma once
#include "foundation/inventory/IInventory.h"
#include "foundation/inventory/InventoryMap.h"

namespace Pellow {

class IItemConfigSource;

// The reward containers (pinatas) the player owns, with their remaining uses.
class ClientInventoryContainers : public IInventory {
public:
    explicit ClientInventoryContainers(IItemConfigSource& economy) : _economy(economy) {}

    CatalogItemType ItemType() const override { return CatalogItemType::Container; }
    // Owned: adds to the remaining uses (an item without uses keeps none); else a new item with that many.
    void GrantLocally(const std::string& id, int amount) override;
    InventoryItem* Get(const std::string& id) override { return _containers.Find(id); }
    std::vector<InventoryItem*> GetAll() override { return _containers.All(); }
    bool Owns(const std::string& id) const override { return _containers.Find(id) != nullptr; }
    void Equip(const std::string& id) override;
    void ProcessRawData(const std::vector<vb::hosted::ItemInstance>& items) override;
    // Uses one of the container and grants what it upgrades into, then reports that id.
    void Upgrade(const std::string& id, OnUpgraded onSuccess, OnFailure onFailure) override;
    void Unlock(const std::string& id, OnUnlocked onSuccess, OnFailure onFailure) override;
    std::vector<InventoryItem*> GetEquipedItems() override;

    // Removes the item once its remaining uses reach 0; an item without uses is never used up.
    void ConsumeItem(const std::string& id, int amount);

private:
    InventoryMap _containers;
    IItemConfigSource& _economy;
};

}  // namespace Pellow
