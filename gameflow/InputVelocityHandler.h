#pragma once
#include "engine/math/Vector2.h"
#include "gameflow/InputHandler.h"

namespace Pellow {

// How far the mouse moved since the last frame while its left button is held.
class InputVelocityHandler : public InputHandler {
public:
    void Update() override;
    // One frame: `held` the button, `mouse` its position.
    void Step(bool held, const vb::Vector2& mouse);
    const vb::Vector2& Velocity() const { return _velocity; }

private:
    vb::Vector2 _velocity;
    vb::Vector2 _lastPosition;
    // The first held frame has no previous position to move from.
    bool _delayVelocityUpdate = true;
};

}  // namespace Pellow
