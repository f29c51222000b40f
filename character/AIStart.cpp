/*
 * Passes AIStart, a marker component without members of its own, to VB_COMPONENT.
 */
#include "character/AIStart.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(AIStart);

}  // namespace Pellow
