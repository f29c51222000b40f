#pragma once

namespace Pellow {

// How a cannon launches the figure; None while no cannon holds or fired it.
enum class CannonMode { CannonBall = 0, Bullet = 1, None = 2 };

}  // namespace Pellow
