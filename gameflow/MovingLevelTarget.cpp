/*
 * Puts the marker component into the engine's type registry, nothing more.
 */
#include "gameflow/MovingLevelTarget.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(MovingLevelTarget);

}  // namespace Pellow
