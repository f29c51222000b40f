/*
 * Serializes a hat: the common StoreItem fields first, then its offset and scale.
 */
#include "foundation/config/StoreItemHat.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(StoreItemHat);

void StoreItemHat::Serialize(vb::FieldIO& io) {
    StoreItem::Serialize(io);
    io("Offset", Offset);
    io("Scale", Scale);
}

}  // namespace Pellow
