#pragma once
#include "engine/core/Component.h"

namespace Pellow {

// The wormhole between maps; its scene is loaded once at start-up and stays loaded.
class Wormhole : public vb::Component {};

}  // namespace Pellow
