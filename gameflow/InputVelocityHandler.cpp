/*
 * Turns successive mouse positions into a movement per frame, with Update feeding the live mouse
 * to Step.
 */
#include "gameflow/InputVelocityHandler.h"

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"

namespace Pellow {

VB_COMPONENT(InputVelocityHandler);

void InputVelocityHandler::Update() {
    vb::Vector3 m = vb::Input::mousePosition();
    Step(vb::Input::GetMouseButton(0), {m.x, m.y});
}

void InputVelocityHandler::Step(bool held, const vb::Vector2& mouse) {
    if (!held) {
        _velocity = vb::Vector2::zero();
        _delayVelocityUpdate = true;
        return;
    }
    // Held at x 10, 14, 19 this gives 0, 4, 5; releasing rearms the delay.
    _velocity = _delayVelocityUpdate ? vb::Vector2::zero() : mouse - _lastPosition;
    _delayVelocityUpdate = false;
    _lastPosition = mouse;
}

}  // namespace Pellow
