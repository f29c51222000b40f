/*
 * Holds only the component's registration; its methods are empty inline bodies.
 */
#include "liveops/MP_Functions.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(MP_Functions);

}  // namespace Pellow
