#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Sprite.h"

namespace Pellow {

// A button with an active and an inactive picture (the inactive one half transparent).
class ToggleButton : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    bool ButtonActive() const { return _buttonActive; }
    void SetButtonActive(bool active) {
        _buttonActive = active;
        UpdateButton();
    }
    void UpdateButton();
    void OnButtonPressed();

    vb::Event<bool> OnToggled;

private:
    vb::Sprite _activeSprite;
    vb::Sprite _inactiveSprite;
    bool _activeByDefault = false;
    bool _buttonActive = true;
};

}  // namespace Pellow
