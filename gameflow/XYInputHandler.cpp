/*
 * Turns a finger's drag into two axes from -1 to 1 and a second finger into a jump flag. Update
 * gathers the touch state and Step does the arithmetic, so Step can also be fed directly.
 */
#include "gameflow/XYInputHandler.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(XYInputHandler);

void XYInputHandler::Serialize(vb::FieldIO& io) {
    io("_debugBase", _debugBase);
    io("_debugCurrent", _debugCurrent);
}

void XYInputHandler::Start() { _basePosition = vb::Vector2::zero(); }

void XYInputHandler::Update() { Step(IsTouching(), TouchStart(), GetTouchPosition(), IsTouchingSecond()); }

void XYInputHandler::Step(bool touching, bool started, const vb::Vector2& touch, bool second) {
    if (started) {
        _basePosition = touch;
        _lastPosition = touch;
    }
    if (touching) {
        vb::Vector2 offset = touch - _basePosition;
        float distance = offset.magnitude();
        if (distance > cRadius) {
            // Drags the base along the same line until the finger is exactly cRadius away: base 0
            // and touch 150 along x move the base to 50 and give an output of 1.
            _basePosition = touch - offset * (cRadius / distance);
            offset = touch - _basePosition;
        }
        vb::Vector2 out = offset * (1.0f / cRadius);
        // Rounding can leave the length slightly above 1.
        if (out.magnitude() > 1.0f) out = out.normalized();
        _horizontal = out.x;
        _vertical = out.y;
        if (_debugBase) _debugBase->SetPosition({_basePosition.x, _basePosition.y, 0});
        if (_debugCurrent) _debugCurrent->SetPosition({touch.x, touch.y, 0});
    } else {
        _horizontal = _vertical = 0;
    }
    _jump = second;
    _lastPosition = touch;
}

}  // namespace Pellow
