#pragma once
#include "engine/core/Component.h"

namespace Pellow {

// Marks the environment object under which the optional-scenery control sits.
class OptionalEnvironment : public vb::Component {};

}  // namespace Pellow
