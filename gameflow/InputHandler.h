#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace Pellow {

// Reads the finger: a touch, or on the desktop the left mouse button standing for it.
class InputHandler : public vb::Component {
public:
    static bool IsTouching();
    static bool IsDragging() { return IsTouching(); }
    // The space key this frame, or three fingers or more.
    static bool IsTouchingSecond();
    // The finger went down this frame.
    static bool TouchStart();
    // Screen position of the finger; zero without one.
    static vb::Vector2 GetTouchPosition();
};

}  // namespace Pellow
