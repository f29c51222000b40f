/*
 * Keeps the player's containers and characters in step with the title data's defaults, the stored
 * list and the backend's list. A list of items enters through ProcessRawData, which gives it whole
 * to both sub-inventories, each picking out its own kind, and then raises OnInventoryRefreshed;
 * single grants are routed by the item type in the catalogue. SaveLocally goes the other way,
 * gathering the sub-inventories into one list, with _rawUserInventoryData supplying the items that
 * neither of them holds. Spending and upgrading change and store the local state first and tell
 * the backend afterwards, whose answer is only logged.
 */
#include "foundation/inventory/ClientInventory.h"

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/CatalogBaseConfig.h"
#include "foundation/inventory/IItemConfigSource.h"
#include "foundation/records/StoredRecordText.h"
#include "foundation/titledata/TitleDataService.h"
#include "hosted/GameBackend.h"

namespace Pellow {

// _remote receives *this while the object is still being built; its constructor only keeps the
// reference, and must not call into the inventory. _allInventorys points at the two members, so a
// copied ClientInventory would still point into the source object.
ClientInventory::ClientInventory(ClientEntityData& entityData, IItemConfigSource& economy)
    : _containersInventory(economy),
      _charactersInventory(economy, entityData),
      _remote(*this, economy),
      _economy(economy),
      _allInventorys{&_containersInventory, &_charactersInventory} {}

// When one default is missing the loop grants them all, owned ones included, with an amount of 0
// so that a repeated grant adds no uses. Nothing is stored here and OnInventoryRefreshed is not
// raised.
vb::Routine ClientInventory::GrantDefaultItems() {
    if (IsMissingDefaultItems()) {
        vb::Log::Info("Player is missing some default items");
        for (const std::string& id : TitleDataService::PellowTitleData().Equipment.DefaultItems) GrantItemLocally(id, 0);
    } else {
        vb::Log::Info("Player has all the default items already");
    }
    // The wait comes after the grants, so code that awaits this routine goes on with them already
    // made.
    co_await vb::WaitForNextFrame();
}

// An id without a configuration is logged but does not count as missing: it could not be granted,
// so it would otherwise set off a new grant on every check. The loop runs to the end rather than
// stopping at the first gap, so that each unknown id is logged.
bool ClientInventory::IsMissingDefaultItems() {
    bool missing = false;
    for (const std::string& id : TitleDataService::PellowTitleData().Equipment.DefaultItems) {
        if (_economy.GetItemConfig(id)) {
            if (!OwnsItem(id)) missing = true;
        } else {
            vb::Log::Error("Trying to grant a default item '" + id + "' that does not exist in the catalog");
        }
    }
    return missing;
}

// The item type in the configuration selects the sub-inventory. An item of a type that neither
// sub-inventory handles, such as a bundle that is no container, is dropped without a message.
void ClientInventory::GrantItemLocally(const std::string& id, int amount) {
    CatalogBaseConfig* config = _economy.GetItemConfig(id);
    if (!config) {
        vb::Log::Error("Trying to grant item " + id + " locally that does not exist in the configs");
        return;
    }
    for (IInventory* inventory : _allInventorys)
        if (inventory->ItemType() == config->ItemType) inventory->GrantLocally(id, amount);
}

bool ClientInventory::OwnsItem(const std::string& id) const {
    for (IInventory* inventory : _allInventorys)
        if (inventory->Owns(id)) return true;
    return false;
}

// Both sub-inventories are rebuilt before the event is raised, so that listeners never see new
// containers beside old characters. Item pointers obtained earlier must not be used after this
// call. The new state is not stored until SaveLocally is called.
void ClientInventory::ProcessRawData(const std::vector<vb::hosted::ItemInstance>& items) {
    _rawUserInventoryData = items;
    _containersInventory.ProcessRawData(items);
    _charactersInventory.ProcessRawData(items);
    RefreshedInventory();
}

// The sub-inventories are the authority for the kinds they handle, and the raw list only for the
// rest.
void ClientInventory::SaveLocally() {
    std::vector<vb::hosted::ItemInstance> items;
    for (IInventory* inventory : _allInventorys)
        for (InventoryItem* item : inventory->GetAll()) items.push_back(item->ItemInstance());
    // Items no kind holds (not in this catalogue) stay as the backend gave them.
    if (_rawUserInventoryData)
        for (const auto& item : *_rawUserInventoryData) {
            CatalogBaseConfig* config = _economy.GetItemConfig(item.ItemId.value_or(""));
            // An item of a handled kind is left out here even if its sub-inventory no longer has
            // it; this is how a spent container disappears. If the raw list has container A with 1
            // use and item X unknown to the catalogue, then after A is consumed GetAll no longer
            // returns A, the test skips A's raw entry, and only X is carried over.
            bool held = false;
            for (IInventory* inventory : _allInventorys) held = held || (config && inventory->ItemType() == config->ItemType);
            if (!held) items.push_back(item);
        }
    vb::Json list = vb::Json::array();
    for (const auto& item : items) list.push_back(vb::RecordToJson(item));
    // Replaced only after the loop above has read the old list. The next save then starts from
    // what was stored this time.
    _rawUserInventoryData = std::move(items);
    vb::StoredSettings::SetString(cStorageKey, list.dump(2));
}

// The outcome is all or nothing: one entry that does not convert rejects the whole list, so that a
// partly read inventory never replaces the stored one.
void ClientInventory::LoadDataFromStorage() {
    std::vector<vb::hosted::ItemInstance> items;
    // A list that does not read is kept aside (as the save's other damaged rows are) and the player
    // starts from the default items.
    auto text = StoredRecordText::Read(cStorageKey, [&](const std::string& stored, std::string* error) {
        vb::Json list;
        std::string reason;
        if (!vb::JsonFile::Parse(stored, list, reason)) {  // with its nesting limit
            if (error) *error = reason;
            return false;
        }
        if (!list.is_array()) {
            if (error) *error = "not a list";
            return false;
        }
        // Entries from an attempt that failed halfway must not remain if the reader is run again
        // on another text.
        items.clear();
        for (const auto& entry : list) {
            vb::hosted::ItemInstance item;
            if (!vb::RecordFromJson(entry, item, error)) return false;
            items.push_back(std::move(item));
        }
        return true;
    });
    // Reached for an absent list as well as an unreadable one. The raw list is set to an empty
    // list, which differs from the unset state before any load, and both sub-inventories are
    // emptied before the save collects from them.
    if (!text) {
        vb::Log::Info("No inventory found in storage");
        _rawUserInventoryData = std::vector<vb::hosted::ItemInstance>();
        _containersInventory.ProcessRawData({});
        _charactersInventory.ProcessRawData({});
        SaveLocally();
        return;
    }
    ProcessRawData(items);
}

// onFailure is called only when the container is not owned. A refusal by the backend comes after
// the spend has been stored and paid, so it is logged and not passed on.
void ClientInventory::UnlockContainer(const std::string& containerId,
                                      std::function<void(const std::vector<InventoryItem>&)> onSpent,
                                      std::function<void(const PellowError&)> onFailure) {
    // A copy: the id may belong to the item that the spend removes.
    const std::string id = containerId;
    if (!_containersInventory.Owns(id)) {
        vb::Log::Warning("Container '" + id + "' is not owned; nothing is unlocked");
        if (onFailure) onFailure(PellowError(PellowErrorCode::InventoryItemNotFound));
        return;
    }
    {
        // The batch must span the spend, the save and onSpent, and end before the backend is
        // called; otherwise the container's removal could be stored without its payment, or the
        // reverse. onSpent gets an empty list because the contents are not determined here.
        vb::StoredSettings::Batch batch;
        _containersInventory.ConsumeItem(id, 1);
        SaveLocally();
        if (onSpent) onSpent({});
    }
    // The backend spends its copy too, so that a later refresh from it cannot bring the container back.
    if (vb::hosted::GameBackend::Instance().IsLoggedIn())
        _remote.UnlockContainerRemote(
            id, [id](const std::vector<InventoryItem>&) { vb::Log::Info("The backend spent container '" + id + "'"); },
            [id](const PellowError& error) {
                vb::Log::Warning("The backend did not spend container '" + id + "': " + error.ToString());
            });
}

void ClientInventory::UpgradeContainer(const std::string& containerId, std::function<void(const std::string&)> onUpgraded,
                                       std::function<void(const PellowError&)> onFailure) {
    // Copied for the same reason as in UnlockContainer: the upgrade may remove the item that the
    // id belongs to.
    const std::string id = containerId;
    std::string upgraded;
    bool ok = false;
    {
        vb::StoredSettings::Batch batch;
        // The success lambda writes to local variables by reference, which works because Upgrade
        // calls back before it returns. An Upgrade that answered later would leave ok false and
        // write to variables that no longer exist.
        _containersInventory.Upgrade(
            id,
            [&](const std::string& to) {
                upgraded = to;
                ok = true;
            },
            onFailure);
        if (ok) SaveLocally();
    }
    // onFailure has already been called by Upgrade at this point, so it is not called a second
    // time.
    if (!ok) return;
    if (vb::hosted::GameBackend::Instance().IsLoggedIn())
        _remote.UpgradeContainerRemote(
            id, [id](const std::string&) { vb::Log::Info("The backend upgraded container '" + id + "'"); },
            [id](const PellowError& error) {
                vb::Log::Warning("The backend did not upgrade container '" + id + "': " + error.ToString());
            });
    if (onUpgraded) onUpgraded(upgraded);
}

// The list is not applied at once: _remote holds it until the catalogue has been fetched.
void ClientInventory::PassThroughRemoteData(const std::vector<vb::hosted::ItemInstance>& items) {
    _remote.RefreshFromRemoteData(items);
}

void ClientInventory::RefreshInventory(std::function<void()> onSuccess,
                                       std::function<void(const PellowError&)> onFailure) {
    if (vb::hosted::GameBackend::Instance().IsLoggedIn()) {
        _remote.RefreshInventoryRemote(std::move(onSuccess), std::move(onFailure));
        return;
    }
    if (onSuccess) onSuccess();
}

}  // namespace Pellow
