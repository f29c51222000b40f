#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// How a 3D sound fades with distance.
enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };
VB_ENUM_NAMES(AudioRolloffMode, {AudioRolloffMode::Logarithmic, "Logarithmic"}, {AudioRolloffMode::Linear, "Linear"},
              {AudioRolloffMode::Custom, "Custom"})

}  // namespace Pellow
