/*
 * Keeps an on/off state and draws it as a tint and a label term, with a third look for errors. A
 * press flips the state, tells the listeners of OnToggled and then redraws with a sound.
 * ShowActive and ShowInActive set state and look from outside, silently and without raising the
 * event, so callers can mirror a stored setting without triggering a change.
 */
#include "ui/settings/SettingsToggleButton.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "ui/UISounds.h"

namespace Pellow {

VB_COMPONENT(SettingsToggleButton);

void SettingsToggleButton::Serialize(vb::FieldIO& io) {
    io("_button", _button);
    io("_textLocalize", _textLocalize);
    io("_image", _image);
    io("_on", _on);
    io("_off", _off);
    io("_error", _error);
    io("_onKey", _onKey);
    io("_offKey", _offKey);
    io("_errorKey", _errorKey);
}

void SettingsToggleButton::Awake() {
    if (!_button) _button = GetComponent<vb::Button>();
    if (_button) _button->onClick.AddListener([this] { OnPressed(); });
}

void SettingsToggleButton::Apply(const vb::Color& tint, const std::string& term) {
    if (_image) _image->SetColor(tint);
    if (_textLocalize) _textLocalize->SetTerm(term);
}

void SettingsToggleButton::OnPressed() {
    _toggled = !_toggled;
    // Listeners run before the redraw, which reads _toggled again: one that calls ShowInActive
    // leaves the button drawn as off.
    OnToggled.Invoke(_toggled);
    ChangeButtonColour();
}

void SettingsToggleButton::ChangeButtonColour() {
    if (_toggled)
        Apply(_on, _onKey);
    else
        Apply(_off, _offKey);
    UISounds::Play("GenericWhoosh");
}

void SettingsToggleButton::ShowActive() {
    Apply(_on, _onKey);
    _toggled = true;
}

void SettingsToggleButton::ShowInActive() {
    Apply(_off, _offKey);
    _toggled = false;
}

void SettingsToggleButton::ShowError() {
    Apply(_error, _errorKey);
    // An error counts as off, so the next press tries to switch on again.
    _toggled = false;
    UISounds::Play("GenericError");
}

// Overwrites the keys, so a second call would look the translations up as if they were keys. The
// tint and label stay as they are until the next state is shown.
void SettingsToggleButton::Init() {
    _toggled = false;
    _onKey = vb::Localization::Get(_onKey);
    _offKey = vb::Localization::Get(_offKey);
    _errorKey = vb::Localization::Get(_errorKey);
}

}  // namespace Pellow
