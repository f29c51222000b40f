#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// The graphics quality level; the same numbers as the engine's quality levels.
enum class GraphicsQuality { Low = 0, Medium = 1, High = 2, Ultra = 3 };
VB_ENUM_NAMES(GraphicsQuality, {GraphicsQuality::Low, "Low"}, {GraphicsQuality::Medium, "Medium"},
              {GraphicsQuality::High, "High"}, {GraphicsQuality::Ultra, "Ultra"})

}  // namespace Pellow
