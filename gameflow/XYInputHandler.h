#pragma once
#include "engine/core/Ref.h"
#include "gameflow/InputHandler.h"

namespace vb {
class Transform;
}

namespace Pellow {

// A virtual joystick under the finger: the base follows when the finger strays beyond the radius.
class XYInputHandler : public InputHandler {
public:
    static constexpr float cRadius = 100.0f;

    void Start() override;
    void Update() override;
    void Serialize(vb::FieldIO& io) override;

    float Horizontal() const { return _horizontal; }
    float Vertical() const { return _vertical; }
    bool Jump() const { return _jump; }

    // One frame of the joystick with the finger at `touch` (or none); `started`: it went down now.
    void Step(bool touching, bool started, const vb::Vector2& touch, bool second);

private:
    vb::Ref<vb::Transform> _debugBase;
    vb::Ref<vb::Transform> _debugCurrent;
    float _horizontal = 0;
    float _vertical = 0;
    bool _jump = false;
    vb::Vector2 _basePosition;
    vb::Vector2 _lastPosition;
};

}  // namespace Pellow
