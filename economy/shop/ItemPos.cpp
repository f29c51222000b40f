/*
 * Previews a pose through the manager's player; if either is missing, nothing happens.
 */
#include "economy/shop/ItemPos.h"

#include "economy/shop/StoreManager.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "gameflow/PlayerController.h"

namespace Pellow {

VB_COMPONENT(ItemPos);

void ItemPos::Serialize(vb::FieldIO& io) {
    // The base call carries Index and the other card fields that Preview and Select rely on.
    StoreCard::Serialize(io);
    io("SelectImg", SelectImg);
}

void ItemPos::Preview() {
    if (auto* manager = Manager())
        if (PlayerController* player = manager->Player()) player->SelectImagePos(Index);
}

}  // namespace Pellow
