/*
 * Keeps an on/off state, draws it through UpdateButton and reports it through OnToggled. Only a
 * press raises the event; SetButtonActive just redraws.
 */
#include "ui/widgets/ToggleButton.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Pellow {

VB_COMPONENT(ToggleButton);

void ToggleButton::Serialize(vb::FieldIO& io) {
    io("_activeSprite", _activeSprite);
    io("_inactiveSprite", _inactiveSprite);
    io("_activeByDefault", _activeByDefault);
}

void ToggleButton::Awake() {
    // Replaces any state set before Awake.
    _buttonActive = _activeByDefault;
    UpdateButton();
    if (auto* button = GetComponent<vb::Button>()) button->onClick.AddListener([this] { OnButtonPressed(); });
}

void ToggleButton::UpdateButton() {
    auto* image = GetComponent<vb::Image>();
    if (!image) return;
    const vb::Sprite& sprite = _buttonActive ? _activeSprite : _inactiveSprite;
    // A sprite that is neither valid nor has a path leaves the current picture in place; the alpha
    // still changes.
    if (sprite.valid() || !sprite.texturePath.empty()) image->SetSprite(sprite);
    image->SetColor({1, 1, 1, _buttonActive ? 1.0f : 0.5f});
}

void ToggleButton::OnButtonPressed() {
    // The state and picture change first, so listeners already see the new state.
    _buttonActive = !_buttonActive;
    UpdateButton();
    OnToggled.Invoke(_buttonActive);
}

}  // namespace Pellow
