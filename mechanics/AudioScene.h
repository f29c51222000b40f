#pragma once
#include "engine/core/Component.h"

namespace Pellow {

// Marks the audio scene the start-up loads.
class AudioScene : public vb::Component {};

}  // namespace Pellow
