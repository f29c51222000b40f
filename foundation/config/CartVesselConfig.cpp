/*
 * Registers the cart as its own asset type while storing just what VesselConfig serializes.
 */
#include "foundation/config/CartVesselConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(CartVesselConfig);

void CartVesselConfig::Serialize(vb::FieldIO& io) {
    VesselConfig::Serialize(io);
}

}  // namespace Pellow
