#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// How the trajectory predictor draws a predicted arc.
enum class DrawType { Spheres = 0, Line = 1 };
VB_ENUM_NAMES(DrawType, {DrawType::Spheres, "Spheres"}, {DrawType::Line, "Line"})

}  // namespace Pellow
