/*
 * Registers a marker component that OptionalEnvironmentControl looks for on its parent.
 */
#include "mechanics/OptionalEnvironment.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(OptionalEnvironment);

}  // namespace Pellow
