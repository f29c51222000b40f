#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// How hard a hit on the figure was; picks the injury sound.
enum class InjuryIntensity { Low = 0, Medium = 1, High = 2, Insane = 3 };
VB_ENUM_NAMES(InjuryIntensity, {InjuryIntensity::Low, "Low"}, {InjuryIntensity::Medium, "Medium"},
              {InjuryIntensity::High, "High"}, {InjuryIntensity::Insane, "Insane"})

}  // namespace Pellow
