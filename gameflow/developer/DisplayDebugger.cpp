/*
 * Counts clicks on the button of its own object and shows the developer panel when enough arrive
 * before a timer runs out. The first click starts CloseWindowLater; the third click or the timer,
 * whichever comes first, resets the count, the flag and the handle, so the next click starts
 * afresh.
 */
#include "gameflow/developer/DisplayDebugger.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/debug/DeveloperPanel.h"
#include "engine/debug/DeveloperTools.h"
#include "engine/ui/Button.h"

namespace Pellow {

VB_COMPONENT(DisplayDebugger);

void DisplayDebugger::Awake() {
    if (!vb::DeveloperTools::Allowed()) {
        // No hidden button in a player's build.
        gameObject()->SetActive(false);
        return;
    }
    if (vb::Button* button = GetComponent<vb::Button>()) _clickListener = button->onClick.AddListener([this] { OnClick(); });
}

void DisplayDebugger::OnDestroy() {
    if (_clickListener)
        if (vb::Button* button = GetComponent<vb::Button>()) button->onClick.RemoveListener(_clickListener);
}

void DisplayDebugger::Serialize(vb::FieldIO& io) {
    io("_buttonPressCount", _buttonPressCount);
    io("_check", _check);
}

void DisplayDebugger::OnClick() {
    if (!vb::DeveloperTools::Allowed()) return;
    ++_buttonPressCount;
    if (!_check) {
        _check = true;
        _window = vb::StartRoutine(this, CloseWindowLater());
    }
    // The second press leaves the count at 2 and does not pass; the third makes it 3.
    if (_buttonPressCount > 2 && _check) {
        if (vb::DeveloperPanel* panel = vb::DeveloperPanel::Install()) panel->Show();
        _buttonPressCount = 0;
        _check = false;
        // Left running, the old timer would wipe the count of a window opened after this one.
        if (_window) vb::StopRoutine(_window);
        _window = {};
    }
}

vb::Routine DisplayDebugger::CloseWindowLater() {
    co_await vb::WaitForSeconds(cPressWindowSeconds);
    _buttonPressCount = 0;
    _check = false;
    _window = {};
}

}  // namespace Pellow
