#pragma once
#include "engine/math/Vector3.h"

namespace Pellow {

class Character;
class PlayerConfig;

// The launch velocity a jump of `character` at `angle` (degrees from vertical) would give, without
// touching the figure: the same reference frame as the jump (the lean pivot's parent) and the same
// snap to the level's perfect angle within the configured range when `snapToPerfect` (a design sweep
// measures the raw angle). Unlike the character's lean override
// it neither poses nor flags the figure, so a preview drawn every frame cannot change the real launch.
vb::Vector3 PreviewJumpVelocity(const Character& character, float angle, const PlayerConfig& config,
                                bool snapToPerfect = true);

}  // namespace Pellow
