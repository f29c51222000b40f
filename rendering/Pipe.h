#pragma once
#include "engine/core/Component.h"

namespace Pellow {

// Marks a pipe; the figure knows pipes by their tag "Pipe". It holds no data and does nothing.
class Pipe : public vb::Component {};

}  // namespace Pellow
