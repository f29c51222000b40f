/*
 * Holds references to toggles and keeps their values within the group's rule. Toggles register
 * themselves and report when they come on; NotifyToggleOn then writes the other members' values
 * directly. EnsureValidState repairs the loaded values at start.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Toggle.h"

namespace vb {

VB_COMPONENT(ToggleGroup);

void ToggleGroup::Serialize(FieldIO& io) { io("allowSwitchOff", _allowSwitchOff); }

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (auto& r : _toggles)
        if (Toggle* t = r.get()) out.push_back(t);
    return out;
}

// Awake and SetGroup can both register the same toggle, so a second call changes nothing.
void ToggleGroup::RegisterToggle(Toggle* t) {
    for (auto& r : _toggles)
        if (r.get() == t) return;
    _toggles.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // References whose toggle is gone are dropped on the way.
    std::erase_if(_toggles, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    for (Toggle* t : toggles())
        if (t != on && t->isOn()) {
            t->_isOn = false;
            t->UpdateGraphic();
            if (notify) t->onValueChanged.Invoke(false);
        }
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool old = _allowSwitchOff;
    // Set refuses to switch off the last toggle on while the rule holds, so it is lifted for the
    // loop.
    _allowSwitchOff = true;
    for (Toggle* t : toggles()) t->Set(false, notify);
    _allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    auto on = ActiveToggles();
    auto all = toggles();
    // A group without toggles stays as it is.
    if (!_allowSwitchOff && on.empty() && !all.empty()) {
        all.front()->SetIsOn(true);
        return;
    }
    // More than one on: the first stays.
    for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOnWithoutNotify(false);
}

}  // namespace vb
