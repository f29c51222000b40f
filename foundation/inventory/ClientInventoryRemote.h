#pragma once
#include <functional>
#include <string>
#include <vector>

#include "foundation/errors/PellowError.h"
#include "foundation/inventory/InventoryItem.h"
#include "hosted/ItemInstance.h"

namespace Pellow {

class ClientInventory;
class IItemConfigSource;

// The inventory's backend calls (online only): default equipment, the inventory list, and unlocking
// and upgrading containers through the game's backend functions.
class ClientInventoryRemote {
public:
    using OnFailure = std::function<void(const PellowError&)>;

    ClientInventoryRemote(ClientInventory& inventory, IItemConfigSource& economy)
        : _inventory(inventory), _economy(economy) {}

    void GrantDefaultItemsRemote(std::function<void()> onSuccess, OnFailure onFailure);
    void RefreshInventoryRemote(std::function<void()> onSuccess, OnFailure onFailure);
    // Rebuilds the inventory from the list once the catalogue has been fetched (checked every frame).
    void RefreshFromRemoteData(const std::vector<vb::hosted::ItemInstance>& items);
    void UnlockContainerRemote(const std::string& containerId,
                               std::function<void(const std::vector<InventoryItem>&)> onSuccess, OnFailure onFailure);
    void UpgradeContainerRemote(const std::string& containerId, std::function<void(const std::string&)> onSuccess,
                                OnFailure onFailure);

private:
    ClientInventory& _inventory;
    IItemConfigSource& _economy;
};

}  // namespace Pellow
