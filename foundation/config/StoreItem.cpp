/*
 * Passes the six common fields of a store item; hats, outfits and styles call this before their
 * own.
 */
#include "foundation/config/StoreItem.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(StoreItem);

void StoreItem::Serialize(vb::FieldIO& io) {
    io("Icon", Icon);
    io("Prefab", Prefab);
    io("ID", ID);
    io("Name", Name);
    io("Cost", Cost);
    io("PurchasedAtStart", PurchasedAtStart);
}

}  // namespace Pellow
