#pragma once
#include "engine/core/EnumNames.h"

namespace Brightloop {

// Whether the kit's module logs are shown at all (with each module's own switch).
enum class LogLevel { None = 0, Verbose = 1 };
VB_ENUM_NAMES(LogLevel, {LogLevel::None, "None"}, {LogLevel::Verbose, "Verbose"})

}  // namespace Brightloop
