/*
 * Registers an empty component type with the engine, adding no behaviour.
 */
#include "gameflow/developer/TestCompression.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(TestCompression);

}  // namespace Pellow
