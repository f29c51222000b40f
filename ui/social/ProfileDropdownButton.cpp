/*
 * Toggles the options panel of a profile and tells it which player it acts on. Init stores the
 * profile and forwards it together with this button's own object; a press then hides an open
 * panel, or shows a closed one and starts WaitForTouch to hide it later.
 */
#include "ui/social/ProfileDropdownButton.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "ui/UISounds.h"
#include "ui/social/ProfileDropdownOptions.h"

namespace Pellow {

VB_COMPONENT(ProfileDropdownButton);

void ProfileDropdownButton::Serialize(vb::FieldIO& io) {
    io("_profileDropdownOptions", _profileDropdownOptions);
    io("_button", _button);
}

void ProfileDropdownButton::Awake() {
    if (_button) _button->onClick.AddListener([this] { OnPressed(); });
}

// Without this, a panel left open would still be active when the button is shown again.
void ProfileDropdownButton::OnDisable() {
    if (_profileDropdownOptions) _profileDropdownOptions->gameObject()->SetActive(false);
}

void ProfileDropdownButton::Init(std::shared_ptr<PellowProfile> profile) {
    // The member takes a copy, since the call below moves from the parameter.
    _pellowProfile = profile;
    if (_profileDropdownOptions) _profileDropdownOptions->Init(std::move(profile), gameObject());
}

void ProfileDropdownButton::OnPressed() {
    UISounds::Play("GenericClick");
    if (!_profileDropdownOptions) return;
    vb::GameObject* panel = _profileDropdownOptions->gameObject();
    // An open panel is closed without starting another WaitForTouch.
    if (panel->activeSelf()) {
        panel->SetActive(false);
        return;
    }
    panel->SetActive(true);
    vb::StartRoutine(this, WaitForTouch());
}

vb::Routine ProfileDropdownButton::WaitForTouch() {
    // The press that opened the panel first ends; the next release anywhere closes it.
    while (vb::Input::GetMouseButton(0)) co_await vb::WaitForNextFrame();
    while (!vb::Input::GetMouseButtonUp(0)) co_await vb::WaitForNextFrame();
    if (_profileDropdownOptions) _profileDropdownOptions->gameObject()->SetActive(false);
}

}  // namespace Pellow
