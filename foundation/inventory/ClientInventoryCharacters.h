/*
 * Declares the character kind of inventory, which answers ownership questions from its own map and
 * leaves the equipped character to the profile record.
 */
#pragma once
#include "foundation/inventory/IInventory.h"
#include "foundation/inventory/InventoryMap.h"

namespace Pellow {

class ClientEntityData;
class IItemConfigSource;

// The characters the player owns; equipping one writes the profile save record.
class ClientInventoryCharacters : public IInventory {
public:
    ClientInventoryCharacters(IItemConfigSource& economy, ClientEntityData& entityData)
        : _economy(economy), _entityData(entityData) {}

    CatalogItemType ItemType() const override { return CatalogItemType::Character; }
    void GrantLocally(const std::string& id, int amount) override;
    InventoryItem* Get(const std::string& id) override;
    // The pointers refer to items owned by _characters, so they must not be kept across
    // ProcessRawData, which clears the map.
    std::vector<InventoryItem*> GetAll() override { return _characters.All(); }
    // Asks the map directly, so a character that is not owned is an ordinary answer here, whereas
    // Get logs it as an error.
    bool Owns(const std::string& id) const override { return _characters.Find(id) != nullptr; }
    void Equip(const std::string& id) override;
    void ProcessRawData(const std::vector<vb::hosted::ItemInstance>& items) override;
    void Upgrade(const std::string& id, OnUpgraded onSuccess, OnFailure onFailure) override;
    void Unlock(const std::string& id, OnUnlocked onSuccess, OnFailure onFailure) override;
    std::vector<InventoryItem*> GetEquipedItems() override;

private:
    InventoryMap _characters;
    IItemConfigSource& _economy;
    // Held by reference, as _economy is: both objects must outlive this inventory.
    ClientEntityData& _entityData;
};

}  // namespace Pellow
