/*
 * Fills one shared dialog with text, switches on the buttons a caller asks for, and runs the
 * callback stored for the button pressed. SetText switches OK and Cancel off, so callers set the
 * text first and add those buttons afterwards; the reverse order would leave them hidden. The
 * three press handlers all end in Pressed, which runs the callback before it hides the dialog and
 * clears IsOpen.
 */
#include "ui/GenericPopup.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/UISounds.h"

namespace Pellow {

VB_COMPONENT(GenericPopup);

void GenericPopup::Serialize(vb::FieldIO& io) {
    Popup::Serialize(io);
    io("_textHeader", _textHeader);
    io("_textBody", _textBody);
    io("_closeButton", _closeButton);
    io("_buttonOK", _buttonOK);
    io("_buttonCancel", _buttonCancel);
}

void GenericPopup::Awake() {
    ViewModel::Awake();
    // Switched off directly, because Popup::Hide returns early while _showing is still false.
    if (_holder) _holder->SetActive(false);
    if (_closeButton) _closeButton->onClick.AddListener([this] { OnClosePressed(); });
    if (_buttonOK) _buttonOK->onClick.AddListener([this] { OnOKPressed(); });
    if (_buttonCancel) _buttonCancel->onClick.AddListener([this] { OnCancelPressed(); });
}

void GenericPopup::OnDestroy() { IsOpen = false; }

void GenericPopup::Show() {
    Popup::Show();
    IsOpen = true;
}

void GenericPopup::Reset() {
    SetText("None", "None");
    _okCallback = nullptr;
    _cancelCallback = nullptr;
}

void GenericPopup::SetText(const std::string& title, const std::string& body) {
    if (_textHeader) _textHeader->SetText(title);
    if (_textBody) _textBody->SetText(body);
    if (_buttonOK) _buttonOK->gameObject()->SetActive(false);
    if (_buttonCancel) _buttonCancel->gameObject()->SetActive(false);
}

void GenericPopup::ShowCloseButton(std::function<void()> callback) {
    if (_closeButton) _closeButton->gameObject()->SetActive(true);
    _closeCallback = std::move(callback);
    // Popup::Show skips its scale-in and scrim fade while _showing is true, so an open popup has
    // to be closed here first.
    Popup::Hide();
}

void GenericPopup::ShowOKButton(const std::string& label, std::function<void()> callback) {
    if (vb::Text* t = OKLabel()) t->SetText(label);
    if (_buttonOK) _buttonOK->gameObject()->SetActive(true);
    _okCallback = std::move(callback);
}

void GenericPopup::ShowCancelButton(std::function<void()> callback) {
    if (_buttonCancel) _buttonCancel->gameObject()->SetActive(true);
    _cancelCallback = std::move(callback);
}

vb::Text* GenericPopup::OKLabel() const {
    // ShowOKButton asks for the label before it activates the button, so the lookup has to work
    // while the button is off.
    return _buttonOK ? _buttonOK->GetComponentInChildren<vb::Text>(true) : nullptr;
}

void GenericPopup::Pressed(std::function<void()>& callback, const char* sound) {
    // A copy: the callback may show the popup again and store new callbacks.
    if (auto run = callback) run();
    UISounds::Play(sound);
    UISounds::ButtonVibration();
    Popup::Hide();
    IsOpen = false;
}

void GenericPopup::OnClosePressed() { Pressed(_closeCallback, "GenericClose"); }
void GenericPopup::OnCancelPressed() { Pressed(_cancelCallback, "GenericCancel"); }
void GenericPopup::OnOKPressed() { Pressed(_okCallback, "GenericOK"); }

}  // namespace Pellow
