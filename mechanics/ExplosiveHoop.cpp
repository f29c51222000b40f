/*
 * Hands a hoop's detonation straight to the base charge unchanged.
 */
#include "mechanics/ExplosiveHoop.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(ExplosiveHoop);

void ExplosiveHoop::Explode() { Explosive::Explode(); }

}  // namespace Pellow
