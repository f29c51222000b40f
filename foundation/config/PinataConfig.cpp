/*
 * Stores one pinata's id, asset names and hit points, each passed by reference under the key it is
 * saved with.
 */
#include "foundation/config/PinataConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(PinataConfig);

void PinataConfig::Serialize(vb::FieldIO& io) {
    io("PinataID", PinataID);
    io("Icon", Icon);
    io("PinataPrefab", PinataPrefab);
    io("PinataHitParticle", PinataHitParticle);
    io("PinataSmashParticle", PinataSmashParticle);
    io("Health", Health);
}

}  // namespace Pellow
