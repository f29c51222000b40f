#include "gameflow/Wormhole.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(Wormhole);

}  // namespace Pellow
