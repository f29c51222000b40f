#include "foundation/inventory/ClientInventory.h"

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/CatalogBaseConfig.h"
#include "foundation/inventory/IItemConfigSource.h"
#include "foundation/titledata/TitleDataService.h"
#include "hosted/GameBackend.h"

namespace Pellow {

ClientInventory::ClientInventory(ClientEntityData& entityData, IItemConfigSource& economy)
    : _containersInventory(economy),
      _charactersInventory(economy, entityData),
      _remote(*this, economy),
      _economy(economy),
      _allInventorys{&_containersInventory, &_charactersInventory} {}

vb::Routine ClientInventory::GrantDefaultItems() {
    if (IsMissingDefaultItems()) {
        vb::Log::Info("Player is missing some default items");
        for (const std::string& id : TitleDataService::PellowTitleData().Equipment.DefaultItems) GrantItemLocally(id, 0);
    } else {
        vb::Log::Info("Player has all the default items already");
    }
    co_await vb::WaitForNextFrame();
}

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

void ClientInventory::ProcessRawData(const std::vector<vb::hosted::ItemInstance>& items) {
    _rawUserInventoryData = items;
    _containersInventory.ProcessRawData(items);
    _charactersInventory.ProcessRawData(items);
    RefreshedInventory();
}

void ClientInventory::SaveLocally() {
    vb::Json list = vb::Json::array();
    if (_rawUserInventoryData)
        for (const auto& item : *_rawUserInventoryData) list.push_back(vb::RecordToJson(item));
    vb::StoredSettings::SetString(cStorageKey, list.dump(2));
}

void ClientInventory::LoadDataFromStorage() {
    std::string text = vb::StoredSettings::GetString(cStorageKey, "");
    std::vector<vb::hosted::ItemInstance> items;
    vb::Json list;
    std::string error;
    if (!text.empty()) vb::JsonFile::Parse(text, list, error);  // with its nesting limit; null when refused
    bool readable = list.is_array();
    if (readable) {
        for (const auto& entry : list) {
            vb::hosted::ItemInstance item;
            if (!vb::RecordFromJson(entry, item)) {
                readable = false;
                break;
            }
            items.push_back(std::move(item));
        }
    }
    if (!readable) {
        if (!text.empty()) vb::Log::Error("Stored '" + std::string(cStorageKey) + "' does not read; starting empty");
        vb::Log::Info("No inventory found in storage");
        _rawUserInventoryData = std::vector<vb::hosted::ItemInstance>();
        SaveLocally();
        return;
    }
    ProcessRawData(items);
}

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
