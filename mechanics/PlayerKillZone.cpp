/*
 * Registers a marker component with no data or behaviour of its own.
 */
#include "mechanics/PlayerKillZone.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(PlayerKillZone);

}  // namespace Pellow
