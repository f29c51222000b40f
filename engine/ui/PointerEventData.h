#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace vb {

// One pointer (finger or mouse) as the event system routes it. Positions are screen pixels, origin
// bottom-left, y up.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;          // since the previous frame
    Vector2 pressPosition;  // where the press began
    Vector2 scrollDelta;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0;
    // The object first hit by the press; the object that took the press; the one that takes the drag.
    Ref<GameObject> pointerCurrentRaycast;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
    // Set by a handler to stop the event from going further (reserved; routing stops at the handler).
    bool used = false;
};

}  // namespace vb
