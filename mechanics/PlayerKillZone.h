#pragma once
#include "engine/core/Component.h"

namespace Pellow {

// A volume where the figure dies; the physics layers and the figure's collision handling give it effect.
class PlayerKillZone : public vb::Component {};

}  // namespace Pellow
