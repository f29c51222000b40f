#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// How a cannon launches the figure; None while no cannon holds or fired it.
enum class CannonMode { CannonBall = 0, Bullet = 1, None = 2 };
VB_ENUM_NAMES(CannonMode, {CannonMode::CannonBall, "CannonBall"}, {CannonMode::Bullet, "Bullet"},
              {CannonMode::None, "None"})

}  // namespace Pellow
