#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// How the trajectory tracer draws a recorded flight.
enum class TraceType { Triangles = 0, Line = 1 };
VB_ENUM_NAMES(TraceType, {TraceType::Triangles, "Triangles"}, {TraceType::Line, "Line"})

}  // namespace Pellow
