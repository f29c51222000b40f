/*
 * Turns the finger's horizontal position into a clamped sideways value while touched; without a
 * touch the last value stays.
 */
#include "gameflow/HorizontalInput.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "gameflow/InputHandler.h"

namespace Pellow {

VB_COMPONENT(HorizontalInput);

void HorizontalInput::Serialize(vb::FieldIO& io) { io("SideSensitivity", _sideSensitivity); }

float HorizontalInput::SideFor(float x, float width, float height, float sensitivity) {
    if (width <= 0 || height <= 0) return 0;
    float side = (x / width) * 2.0f - 1.0f;
    // The screen factor equals twice width / height. At 0.5 with sensitivity 1.5, three quarters
    // across gives 0.5 * 1.5 = 0.75.
    side *= sensitivity * ((width / height - 0.5f) * 2.0f + 1.0f);
    return std::clamp(side, -1.0f, 1.0f);
}

void HorizontalInput::Update() {
    if (!InputHandler::IsTouching()) return;
    _side = SideFor(InputHandler::GetTouchPosition().x, static_cast<float>(vb::Screen::width()),
                    static_cast<float>(vb::Screen::height()), _sideSensitivity);
}

}  // namespace Pellow
