#pragma once
#include "engine/core/Ref.h"
#include "ui/Popup.h"

namespace vb {
class Button;
}

namespace Pellow {

// The popup that changes the player's display name (its form comes with the social screens).
class ChangeNameViewModel : public Popup {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

private:
    vb::Ref<vb::Button> _closeButton;
};

}  // namespace Pellow
