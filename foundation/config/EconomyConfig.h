#pragma once
#include <map>
#include <string>

#include "engine/core/DataAsset.h"
#include "foundation/config/CatalogBundleConfig.h"
#include "foundation/config/CatalogCharacterConfig.h"
#include "foundation/config/CatalogContainerConfig.h"
#include "foundation/config/CatalogItemConfig.h"

namespace Pellow {

// The catalogue by item id: characters, inventory items, bundles and containers, and the currency icons
// (sprites by name).
class EconomyConfig : public vb::DataAsset {
public:
    std::string SCIcon;
    std::string HCIcon;
    std::map<std::string, CatalogCharacterConfig*> CatalogCharacters;
    std::map<std::string, CatalogItemConfig*> CatalogInventoryItems;
    std::map<std::string, CatalogBundleConfig*> CatalogBundles;
    std::map<std::string, CatalogContainerConfig*> CatalogContainers;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
