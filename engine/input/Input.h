#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace vb {

// What the player does with fingers, mouse and keys, as seen during the current frame. The state
// changes only in BeginFrame (the InputModule calls it first in every frame), so every reader in a
// frame sees the same answers. A mouse press with the left button is also touch 0.
//
// Screen positions are pixels with the origin at the bottom-left corner and y up.
// A press and a release of the same finger, button or key never fall in the same frame: the release
// (and everything queued after it) waits for the next frame, so a quick tap is seen as Began, then Ended.
class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // Buttons 0 (left), 1 (right), 2 (middle).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    // Wheel movement this frame (y up = away from the user).
    static Vector2 mouseScrollDelta();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    // Characters typed this frame (UTF-8).
    static const std::string& inputString();

    // "Mouse X", "Mouse Y": mouse movement this frame in pixels x 0.1; "Mouse ScrollWheel": wheel x 0.1;
    // "Horizontal", "Vertical": -1, 0 or 1 from the arrows and WASD. Unknown names read 0.
    static float GetAxis(std::string_view name);

    // Raw happenings for the next BeginFrame (window events, scripts, tests).
    static void QueueEvent(const InputEvent& event);
    // Applies the queued happenings; the InputModule calls it first in every frame.
    static void BeginFrame();
    // Forgets every state and queued happening.
    static void Reset();
};

}  // namespace vb
