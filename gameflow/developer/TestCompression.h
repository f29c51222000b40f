#pragma once
#include "engine/core/Component.h"

namespace Pellow {

// Carries nothing and does nothing.
class TestCompression : public vb::Component {};

}  // namespace Pellow
