#pragma once
#include "character/CharacterMovement.h"

namespace Pellow {

class ILevelSplineTrigger;

// Movement along a level spline with left and right steering; spline triggers the body stays in turn
// its axes towards the spline's.
class CharacterMovementSpline : public CharacterMovement {
public:
    void MoveInDirection(const vb::Vector2& direction) override;
    void FixedUpdate() override;
    void OnTriggerStay(vb::Collider* other) override;

    const void* ActiveLevelSpline() const { return _activeLevelSpline; }
    float leftRightMovement() const { return _leftRightMovement; }
    float leftRightMovementFacing() const { return _leftRightMovementFacing; }
    float leftRightMovementTarget() const { return _leftRightMovementTarget; }

private:
    const void* _activeLevelSpline = nullptr;
    float _leftRightMovement = 0;
    float _leftRightMovementFacing = 0;
    float _leftRightMovementTarget = 0;
};

}  // namespace Pellow
