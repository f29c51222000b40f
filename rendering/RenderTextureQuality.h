#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// The three square sizes the render-texture pool hands out; custom sizes carry None.
enum class RenderTextureQuality { None = 0, Low = 1, Medium = 2, High = 3 };
VB_ENUM_NAMES(RenderTextureQuality, {RenderTextureQuality::None, "None"}, {RenderTextureQuality::Low, "Low"},
              {RenderTextureQuality::Medium, "Medium"}, {RenderTextureQuality::High, "High"})

}  // namespace Pellow
