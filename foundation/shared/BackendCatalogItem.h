#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/shared/CatalogItemBundleInfo.h"
#include "foundation/shared/CatalogItemConsumableInfo.h"
#include "foundation/shared/CatalogItemContainerInfo.h"

namespace Pellow {

// One item of the game backend's catalogue, as the catalogue request returns it. The bundle,
// consumable and container parts are present only on items of that kind.
struct BackendCatalogItem {
    std::optional<CatalogItemBundleInfo> Bundle;
    bool CanBecomeCharacter = false;
    std::string CatalogVersion;
    std::optional<CatalogItemConsumableInfo> Consumable;
    std::optional<CatalogItemContainerInfo> Container;
    std::string CustomData;
    std::string Description;
    std::string DisplayName;
    int InitialLimitedEditionCount = 0;
    bool IsLimitedEdition = false;
    bool IsStackable = false;
    bool IsTradable = false;
    std::string ItemClass;
    std::string ItemId;
    std::string ItemImageUrl;
    std::map<std::string, uint32_t> RealCurrencyPrices;
    std::vector<std::string> Tags;
    std::map<std::string, uint32_t> VirtualCurrencyPrices;
};

}  // namespace Pellow
