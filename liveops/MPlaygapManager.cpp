/*
 * Registers the component, whose behaviour sits entirely in the header.
 */
#include "liveops/MPlaygapManager.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(MPlaygapManager);

}  // namespace Pellow
