#pragma once
#include "foundation/shared/BackendCatalogItem.h"
#include "foundation/shared/CatalogItemType.h"

namespace Pellow {

// Catalogue rules the game and its backend share.
class SharedEconomyUtils {
public:
    // Character when the item class is "character" in any letter case (whatever else the item carries),
    // else Bundle or Container when it carries that information, else InventoryItem.
    static CatalogItemType GetCatalogItemType(const BackendCatalogItem& item);
};

}  // namespace Pellow
