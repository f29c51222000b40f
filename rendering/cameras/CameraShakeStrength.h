#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// How hard an impact shakes the camera: Medium for dunks, deaths, smashes, slices and prop effects,
// High for explosions.
enum class CameraShakeStrength { Low = 0, Medium = 1, High = 2, Wobble = 3 };
VB_ENUM_NAMES(CameraShakeStrength, {CameraShakeStrength::Low, "Low"}, {CameraShakeStrength::Medium, "Medium"},
              {CameraShakeStrength::High, "High"}, {CameraShakeStrength::Wobble, "Wobble"})

}  // namespace Pellow
