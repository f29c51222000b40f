#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// Whether a camera also renders a depth texture for the map's effects.
enum class DepthTextureMode { None = 0, Depth = 1 };
VB_ENUM_NAMES(DepthTextureMode, {DepthTextureMode::None, "None"}, {DepthTextureMode::Depth, "Depth"})

}  // namespace Pellow
