/*
 * Passes an item card's Index to the store manager; without one nothing happens.
 */
#include "economy/shop/ItemItems.h"

#include "economy/shop/StoreManager.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(ItemItems);

void ItemItems::Preview() {
    if (auto* manager = Manager()) manager->ChangeItems(Index);
}

}  // namespace Pellow
