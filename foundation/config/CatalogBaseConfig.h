#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "foundation/shared/BackendCatalogItem.h"
#include "foundation/shared/CatalogItemType.h"

namespace Pellow {

// A catalogue entry: its icon (by name), kind and upgrade, and the descriptive fields that mirror the
// backend's catalogue item. The four kinds (characters, inventory items, bundles, containers) derive
// from it.
class CatalogBaseConfig : public vb::DataAsset {
public:
    std::string Icon;
    CatalogItemType ItemType = CatalogItemType::Unknown;
    bool Upgradable = false;
    std::string UpgradesTo;
    std::string ItemId;
    CatalogItemBundleInfo Bundle;
    bool CanBecomeCharacter = false;
    std::string CatalogVersion;
    CatalogItemConsumableInfo Consumable;
    CatalogItemContainerInfo Container;
    std::string CustomData;
    std::string Description;
    std::string DisplayName;
    int InitialLimitedEditionCount = 0;
    bool IsLimitedEdition = false;
    bool IsStackable = false;
    bool IsTradable = false;
    std::string ItemClass;
    std::string ItemImageUrl;
    std::map<std::string, uint32_t> RealCurrencyPrices;
    std::vector<std::string> Tags;
    std::map<std::string, uint32_t> VirtualCurrencyPrices;

    // Takes over the backend item's descriptive fields, its kind and, from its custom data, the upgrade.
    // False when the item does not fit this kind of entry.
    virtual bool SetServerValues(const BackendCatalogItem& item);

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
