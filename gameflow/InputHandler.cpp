/*
 * Answers each finger query straight from the engine's input and keeps no state of its own.
 */
#include "gameflow/InputHandler.h"

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"

namespace Pellow {

VB_COMPONENT(InputHandler);

bool InputHandler::IsTouching() { return vb::Input::GetMouseButton(0) || vb::Input::touchCount() > 0; }

bool InputHandler::IsTouchingSecond() {
    return vb::Input::GetKeyDown(vb::KeyCode::Space) || vb::Input::touchCount() > 2;
}

bool InputHandler::TouchStart() {
    if (vb::Input::GetMouseButtonDown(0)) return true;
    // Looks at touch 0 alone, so another finger landing later is no start.
    return vb::Input::touchCount() > 0 && vb::Input::GetTouch(0).phase == vb::TouchPhase::Began;
}

vb::Vector2 InputHandler::GetTouchPosition() {
    // The mouse comes first, so its position wins when a touch is present too.
    if (vb::Input::GetMouseButton(0) || vb::Input::GetMouseButtonDown(0)) {
        vb::Vector3 m = vb::Input::mousePosition();
        return {m.x, m.y};
    }
    if (vb::Input::touchCount() > 0) return vb::Input::GetTouch(0).position;
    return vb::Vector2::zero();
}

}  // namespace Pellow
