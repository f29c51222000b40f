/*
 * Keeps the owned characters in _characters and the choice of the equipped one in the profile
 * record behind _entityData. The two are joined only by the id, so Equip checks ownership before
 * writing the record and GetEquipedItems checks it again when reading.
 */
#include "foundation/inventory/ClientInventoryCharacters.h"

#include "engine/core/Log.h"
#include "foundation/config/CatalogBaseConfig.h"
#include "foundation/inventory/IItemConfigSource.h"
#include "foundation/records/ClientEntityData.h"

namespace Pellow {

void ClientInventoryCharacters::GrantLocally(const std::string& id, int amount) {
    vb::Log::Info("Granting character locally " + id);
    _characters.GrantLocally(id, amount, _economy);
}

InventoryItem* ClientInventoryCharacters::Get(const std::string& id) {
    InventoryItem* item = _characters.Find(id);
    if (!item) vb::Log::Error("Trying to get character with id '" + id + "' but it is not owned by the player");
    return item;
}

void ClientInventoryCharacters::Equip(const std::string& id) {
    if (!Owns(id)) {
        vb::Log::Error("Trying to equip character '" + id + "' but the character does not own it");
        return;
    }
    // Without a loaded profile record there is nowhere to keep the choice, so the call ends with
    // nothing equipped.
    if (!_entityData.Data()) return;
    _entityData.Data()->EquipedCharacter = id;
    _entityData.Save();
}

// Returns one item at most. An equipped id that is no longer owned gives an empty list; Find is
// used because Get would log that case as an error.
std::vector<InventoryItem*> ClientInventoryCharacters::GetEquipedItems() {
    std::vector<InventoryItem*> items;
    ProfileEntityData* data = _entityData.Data();
    if (data && data->EquipedCharacter)
        if (InventoryItem* item = _characters.Find(*data->EquipedCharacter)) items.push_back(item);
    return items;
}

// The list covers all kinds, so items of another type are passed over silently, while an item
// without a configuration is logged and skipped.
void ClientInventoryCharacters::ProcessRawData(const std::vector<vb::hosted::ItemInstance>& items) {
    _characters.Clear();
    for (const auto& instance : items) {
        std::string itemId = instance.ItemId.value_or("");
        CatalogBaseConfig* config = _economy.GetItemConfig(itemId);
        if (!config) {
            vb::Log::Error("NULL config for item " + itemId);
            continue;
        }
        if (config->ItemType == CatalogItemType::Character)
            _characters.Put(std::make_unique<InventoryItem>(instance, config));
    }
}

void ClientInventoryCharacters::Upgrade(const std::string&, OnUpgraded, OnFailure onFailure) {
    if (onFailure) onFailure(PellowError(PellowErrorCode::Unknown, "Upgrading characters is not implemented"));
}

void ClientInventoryCharacters::Unlock(const std::string&, OnUnlocked, OnFailure onFailure) {
    if (onFailure) onFailure(PellowError(PellowErrorCode::Unknown, "Unlocking characters is not implemented"));
}

}  // namespace Pellow
