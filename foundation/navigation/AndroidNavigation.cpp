/*
 * Turns a press of the back key into a single action: hide the developer panel, else press a close
 * button, else quit. Update watches the key and deals with the panel, and Back does the rest.
 * FindCloseButton searches by tag at the moment of the press, so panels need no registration when
 * they open or close.
 */
#include "foundation/navigation/AndroidNavigation.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/debug/DeveloperPanel.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"

namespace Pellow {

VB_COMPONENT(AndroidNavigation);

void AndroidNavigation::Awake() { _instance = this; }

void AndroidNavigation::Update() {
    if (!vb::Input::GetKeyDown(vb::KeyCode::Escape)) return;
    // The developer panel lies over every screen: the key closes it first.
    if (vb::DeveloperPanel* panel = vb::DeveloperPanel::Get(); panel && panel->visible()) {
        vb::Log::Info("CLOSE PANEL Developer");
        panel->Hide();
        return;
    }
    Back();
}

vb::Button* AndroidNavigation::FindCloseButton() {
    // The order of the tags is the priority. One object is looked up per tag, so if it has no
    // Button the search goes on to the next tag, not to another object with the same tag.
    for (const char* tag : {cOverUiTag, cCloseTag})
        if (vb::GameObject* go = vb::GameObject::FindWithTag(tag))
            if (vb::Button* button = go->GetComponent<vb::Button>()) return button;
    return nullptr;
}

bool AndroidNavigation::Back() {
    _actionToStart = FindCloseButton();
    if (!_actionToStart) {
        vb::Log::Info("QUIT");
        vb::Application::Quit();
        return false;
    }
    vb::GameObject* go = _actionToStart->gameObject();
    vb::Log::Info("CLOSE PANEL " + go->name() + " (" + go->TypeName() + ")");
    vb::Ref<vb::Button> button = _actionToStart;
    // Emptied before Press, so that whatever the button's handler does, even calling Back again,
    // finds no leftover choice.
    _actionToStart = nullptr;
    button->Press();
    return true;
}

}  // namespace Pellow
