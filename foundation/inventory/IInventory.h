/*
 * Defines the common interface through which ClientInventory grants, rebuilds and stores its kinds
 * of items without knowing their classes.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "foundation/errors/PellowError.h"
#include "foundation/inventory/InventoryItem.h"
#include "foundation/shared/CatalogItemType.h"

namespace Pellow {

// One kind of the player's items (characters, containers).
class IInventory {
public:
    using OnUpgraded = std::function<void(const std::string&)>;
    using OnUnlocked = std::function<void(const std::vector<InventoryItem>&)>;
    using OnFailure = std::function<void(const PellowError&)>;

    virtual ~IInventory() = default;
    // Decides which inventory receives a grant, so it must differ between kinds: two with the same
    // type would both be granted the item.
    virtual CatalogItemType ItemType() const = 0;
    virtual void GrantLocally(const std::string& id, int amount) = 0;
    // Nothing when not owned.
    virtual InventoryItem* Get(const std::string& id) = 0;
    // The inventory keeps ownership; the pointers are valid until the item is removed or the kind
    // is rebuilt.
    virtual std::vector<InventoryItem*> GetAll() = 0;
    virtual bool Owns(const std::string& id) const = 0;
    virtual void Equip(const std::string& id) = 0;
    // Rebuilds this kind from the backend's item list.
    virtual void ProcessRawData(const std::vector<vb::hosted::ItemInstance>& items) = 0;
    // Must call back before returning, because ClientInventory::UpgradeContainer reads the outcome
    // right after the call.
    virtual void Upgrade(const std::string& id, OnUpgraded onSuccess, OnFailure onFailure) = 0;
    virtual void Unlock(const std::string& id, OnUnlocked onSuccess, OnFailure onFailure) = 0;
    virtual std::vector<InventoryItem*> GetEquipedItems() = 0;
};

}  // namespace Pellow
