#include "kit/core/qa/BLQAModeConsole.h"

#include "engine/core/TypeRegistry.h"

namespace Brightloop {
VB_COMPONENT(BLQAModeConsole);
}
