/*
 * Registers the general catalogue entry and copies a backend item into it. SetServerValues mirrors
 * the descriptive fields first, then derives the kind from the item and the upgrade from the
 * custom data. The bundle, container and inventory item kinds call it as their first step and then
 * read the ItemType, ItemClass and Tags it has set. Icon is not touched here, so it keeps its
 * configured value.
 */
#include "foundation/config/CatalogBaseConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/shared/CatalogItemCustomData.h"
#include "foundation/shared/SharedEconomyUtils.h"

namespace Pellow {

VB_ASSET(CatalogBaseConfig);

void CatalogBaseConfig::Serialize(vb::FieldIO& io) {
    io("Icon", Icon);
    io("ItemType", ItemType);
    io("Upgradable", Upgradable);
    io("UpgradesTo", UpgradesTo);
    io("ItemId", ItemId);
    io("Bundle", Bundle);
    io("CanBecomeCharacter", CanBecomeCharacter);
    io("CatalogVersion", CatalogVersion);
    io("Consumable", Consumable);
    io("Container", Container);
    io("CustomData", CustomData);
    io("Description", Description);
    io("DisplayName", DisplayName);
    io("InitialLimitedEditionCount", InitialLimitedEditionCount);
    io("IsLimitedEdition", IsLimitedEdition);
    io("IsStackable", IsStackable);
    io("IsTradable", IsTradable);
    io("ItemClass", ItemClass);
    io("ItemImageUrl", ItemImageUrl);
    io("RealCurrencyPrices", RealCurrencyPrices);
    io("Tags", Tags);
    io("VirtualCurrencyPrices", VirtualCurrencyPrices);
}

bool CatalogBaseConfig::SetServerValues(const BackendCatalogItem& item) {
    // The backend may leave this block out; an empty one then replaces the old, so nothing from an
    // earlier sync lingers. Consumable and Container work the same way.
    Bundle = item.Bundle.value_or(CatalogItemBundleInfo{});
    CanBecomeCharacter = item.CanBecomeCharacter;
    CatalogVersion = item.CatalogVersion;
    Consumable = item.Consumable.value_or(CatalogItemConsumableInfo{});
    Container = item.Container.value_or(CatalogItemContainerInfo{});
    CustomData = item.CustomData;
    Description = item.Description;
    DisplayName = item.DisplayName;
    InitialLimitedEditionCount = item.InitialLimitedEditionCount;
    IsLimitedEdition = item.IsLimitedEdition;
    IsStackable = item.IsStackable;
    IsTradable = item.IsTradable;
    ItemClass = item.ItemClass;
    ItemId = item.ItemId;
    ItemImageUrl = item.ItemImageUrl;
    RealCurrencyPrices = item.RealCurrencyPrices;
    Tags = item.Tags;
    VirtualCurrencyPrices = item.VirtualCurrencyPrices;
    ItemType = SharedEconomyUtils::GetCatalogItemType(item);
    // Empty custom data skips this block, so UpgradesTo and Upgradable keep their earlier values.
    if (!CustomData.empty()) {
        CatalogItemCustomData custom;
        std::string error;
        // Text from the backend: a malformed entry keeps the current upgrade rather than stopping the sync.
        if (vb::RecordFromText(CustomData, custom, &error)) {
            UpgradesTo = custom.Upgrade;
            // Derived from the name so the two cannot disagree: valid custom data with an empty
            // Upgrade clears both.
            Upgradable = !UpgradesTo.empty();
        } else {
            vb::Log::Error("Catalog item '" + ItemId + "' has custom data that is not valid: " + error);
        }
    }
    // This step accepts an item of any kind; the overrides that call it do their own check of
    // ItemType.
    return true;
}

}  // namespace Pellow
