#pragma once
#include "character/CharacterMovement.h"

namespace Pellow {

// Free movement on the ground plane in the steered direction.
class CharacterMovementDirectional : public CharacterMovement {
public:
    void MoveInDirection(const vb::Vector2& direction) override;
    void FixedUpdate() override;
};

}  // namespace Pellow
