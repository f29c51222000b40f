#pragma once
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace vb {

// One raw input happening, from the window (SDL) or from an input script, queued until the next frame.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, Scroll, Text };
    Type type = Type::PointerMove;
    // The finger; 0 is the mouse-driven touch. -1: a mouse button that is not a touch (right, middle).
    int pointerId = 0;
    // Also drives the mouse (button `button`, position).
    bool mouse = true;
    int button = 0;
    // Screen pixels, bottom-left origin, y up. An up without a position keeps the pointer's last one.
    Vector2 position;
    bool hasPosition = true;
    KeyCode key = KeyCode::None;
    Vector2 scroll;
    std::string text;  // UTF-8, for Text
};

}  // namespace vb
