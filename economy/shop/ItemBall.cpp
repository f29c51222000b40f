/*
 * Sends a tapped ball card's Index to the store manager for preview.
 */
#include "economy/shop/ItemBall.h"

#include "economy/shop/StoreManager.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(ItemBall);

void ItemBall::Preview() {
    if (auto* manager = Manager()) manager->ChangeBall(Index);
}

}  // namespace Pellow
