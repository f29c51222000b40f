/*
 * Hands a sliceable's detonation straight to the base charge unchanged.
 */
#include "mechanics/ExplosiveSliceable.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(ExplosiveSliceable);

void ExplosiveSliceable::Explode() { Explosive::Explode(); }

}  // namespace Pellow
