/*
 * Names the kinds of screen cover and pairs each value with its text name.
 */
#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

enum class TransitionType { Screen = 0, Scene = 1, FadeToBlack = 2 };
VB_ENUM_NAMES(TransitionType, {TransitionType::Screen, "Screen"}, {TransitionType::Scene, "Scene"},
              {TransitionType::FadeToBlack, "FadeToBlack"})

}  // namespace Pellow
