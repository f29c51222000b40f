#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "foundation/inventory/ClientInventoryCharacters.h"
#include "foundation/inventory/ClientInventoryContainers.h"
#include "foundation/inventory/ClientInventoryRemote.h"

namespace Pellow {

class ClientEntityData;
class IItemConfigSource;

// The player's catalogue items, one sub-inventory per kind. Offline it is rebuilt at every start-up
// from the title data's default items; online the backend's list replaces it.
class ClientInventory {
public:
    static constexpr const char* cStorageKey = "inventory";

    ClientInventory(ClientEntityData& entityData, IItemConfigSource& economy);

    ClientInventoryContainers& ContainersInventory() { return _containersInventory; }
    ClientInventoryCharacters& CharactersInventory() { return _charactersInventory; }
    ClientInventoryRemote& Remote() { return _remote; }

    // Grants every default item of the title data when any configured one is missing; then one frame.
    vb::Routine GrantDefaultItems();
    void GrantItemLocally(const std::string& id, int amount);
    bool OwnsItem(const std::string& id) const;
    bool IsMissingDefaultItems();

    void ProcessRawData(const std::vector<vb::hosted::ItemInstance>& items);
    // Stores what the player owns now (every kind, with the remaining uses of each), keeping items the
    // catalogue does not know as they came.
    void SaveLocally();
    // Spends one use of an owned container: the spend and whatever onSpent pays (the caller's
    // currency, called at once) are stored in one transaction; logged in, the backend is then told to
    // spend its copy, so that a later refresh cannot bring it back. Not owned: onFailure, nothing spent.
    void UnlockContainer(const std::string& id, std::function<void(const std::vector<InventoryItem>&)> onSpent,
                         std::function<void(const PellowError&)> onFailure);
    // Upgrades an owned container the same way: the use spent and the upgraded container granted are
    // stored together (and the backend told) before onUpgraded runs with the new container's id.
    void UpgradeContainer(const std::string& id, std::function<void(const std::string&)> onUpgraded,
                          std::function<void(const PellowError&)> onFailure);
    void LoadDataFromStorage();
    void RefreshedInventory() { OnInventoryRefreshed.Invoke(); }
    void PassThroughRemoteData(const std::vector<vb::hosted::ItemInstance>& items);
    // Logged in: fetches the backend's list. Offline the local state is already current, so it
    // reports success at once (screens waiting on it must not hang).
    void RefreshInventory(std::function<void()> onSuccess, std::function<void(const PellowError&)> onFailure);

    const std::optional<std::vector<vb::hosted::ItemInstance>>& rawUserInventoryData() const {
        return _rawUserInventoryData;
    }

    vb::Event<> OnInventoryRefreshed;

private:
    ClientInventoryContainers _containersInventory;
    ClientInventoryCharacters _charactersInventory;
    ClientInventoryRemote _remote;
    IItemConfigSource& _economy;
    std::optional<std::vector<vb::hosted::ItemInstance>> _rawUserInventoryData;
    std::vector<IInventory*> _allInventorys;
};

}  // namespace Pellow
