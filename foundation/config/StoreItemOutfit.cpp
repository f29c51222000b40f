/*
 * Serializes an outfit: the common StoreItem fields first, then whether it takes a hat and how
 * that hat is placed.
 */
#include "foundation/config/StoreItemOutfit.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(StoreItemOutfit);

void StoreItemOutfit::Serialize(vb::FieldIO& io) {
    StoreItem::Serialize(io);
    io("SupportsHat", SupportsHat);
    io("HatScale", HatScale);
    io("HatOffset", HatOffset);
}

}  // namespace Pellow
