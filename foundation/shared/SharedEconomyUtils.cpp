/*
 * Sorts a catalogue item into one kind by tests in a fixed order where the first match wins;
 * Unknown is not among the results.
 */
#include "foundation/shared/SharedEconomyUtils.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace Pellow {

CatalogItemType SharedEconomyUtils::GetCatalogItemType(const BackendCatalogItem& item) {
    std::string itemClass = item.ItemClass;
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    std::transform(itemClass.begin(), itemClass.end(), itemClass.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (itemClass == "character") return CatalogItemType::Character;
    if (item.Bundle) return CatalogItemType::Bundle;
    if (item.Container) return CatalogItemType::Container;
    return CatalogItemType::InventoryItem;
}

}  // namespace Pellow
