#pragma once
#include "engine/core/Component.h"

namespace Pellow {

// The finger's sideways place on the screen, -1 (left edge) to 1 (right edge), steeper on wide screens.
class HorizontalInput : public vb::Component {
public:
    void Update() override;
    void Serialize(vb::FieldIO& io) override;
    // The side for a finger at `x` on a screen of the given size.
    static float SideFor(float x, float width, float height, float sensitivity);
    float Side() const { return _side; }
    float SideSensitivity() const { return _sideSensitivity; }

private:
    float _side = 0;
    float _sideSensitivity = 1.5f;
};

}  // namespace Pellow
