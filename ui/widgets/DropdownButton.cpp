/*
 * A press toggles the container, and opening it also starts a routine that shuts it on the next
 * mouse release.
 */
#include "ui/widgets/DropdownButton.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"

namespace Pellow {

VB_COMPONENT(DropdownButton);

void DropdownButton::Serialize(vb::FieldIO& io) { io("_dropdownContainer", _dropdownContainer); }

void DropdownButton::OnDisable() {
    // Shuts the container along with the button, so that it is not still open when the button
    // comes back.
    if (_dropdownContainer) _dropdownContainer->SetActive(false);
}

void DropdownButton::OnPressed() {
    if (!_dropdownContainer) return;
    if (_dropdownContainer->activeSelf()) {
        _dropdownContainer->SetActive(false);
        return;
    }
    _dropdownContainer->SetActive(true);
    vb::StartRoutine(this, CloseOnRelease());
}

vb::Routine DropdownButton::CloseOnRelease() {
    // Skips the current frame, so that a release belonging to the opening press itself does not
    // shut the container at once.
    co_await vb::WaitForNextFrame();
    co_await vb::WaitUntil([] { return vb::Input::GetMouseButtonUp(0); });
    if (_dropdownContainer) _dropdownContainer->SetActive(false);
}

}  // namespace Pellow
