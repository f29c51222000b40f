#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"

namespace vb {
class Button;
}

namespace Pellow {

// Presses a button when its key goes down, while the button is shown (active, not scaled to nothing).
class ListenKeyboardButton : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Update() override;

    vb::Ref<vb::Button> button;
    vb::KeyCode key = vb::KeyCode::None;
};

}  // namespace Pellow
