#pragma once
#include "engine/core/Component.h"

namespace Pellow {

// Where a level places one AI figure (found by the level when it activates).
class AIStart : public vb::Component {};

}  // namespace Pellow
