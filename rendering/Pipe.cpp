/*
 * Makes the marker component known to the type registry, nothing more.
 */
#include "rendering/Pipe.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(Pipe);

}  // namespace Pellow
