#pragma once
#include "engine/core/Component.h"

namespace Pellow {

// Marks, in the level editor, an object whose level target moves during play. No data, no behaviour.
class MovingLevelTarget : public vb::Component {};

}  // namespace Pellow
