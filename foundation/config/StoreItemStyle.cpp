/*
 * Serializes a map style: the common StoreItem fields, then the pointer to its visuals.
 */
#include "foundation/config/StoreItemStyle.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(StoreItemStyle);

void StoreItemStyle::Serialize(vb::FieldIO& io) {
    StoreItem::Serialize(io);
    io("VisualConfig", VisualConfig);
}

}  // namespace Pellow
