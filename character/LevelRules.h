#pragma once

namespace Pellow {

// Which way a level wants the figure to turn in the air.
enum class FlipDirection { Forwards = 0, Backwards = 1 };
// Whether the figure faces along its player start or turned around.
enum class FacingDirection { Forwards = 0, Backwards = 1 };

// What the figure needs to know of the level it plays: set by whoever activates the level and read at
// every reset and jump.
struct LevelRules {
    float perfectAngle = 35.0f;
    FlipDirection flipDirection = FlipDirection::Forwards;
    FacingDirection facingDirection = FacingDirection::Forwards;
    int flipsForGold = 3;
};

}  // namespace Pellow
