/*
 * Passes the list of category pointers to a FieldIO under one key.
 */
#include "foundation/config/StoreConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(StoreConfig);

void StoreConfig::Serialize(vb::FieldIO& io) {
    io("StoreCategories", StoreCategories);
}

}  // namespace Pellow
