/*
 * Registers the marker component, which has no behaviour of its own.
 */
#include "mechanics/LandingSpot.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(LandingSpot);

}  // namespace Pellow
