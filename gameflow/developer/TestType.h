#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// Which launch the test scene tunes; 0 and anything past Portal run no test behaviour.
enum class TestType { None = 0, Trampoline = 1, Portal = 2 };
VB_ENUM_NAMES(TestType, {TestType::None, "None"}, {TestType::Trampoline, "Trampoline"}, {TestType::Portal, "Portal"});

}  // namespace Pellow
