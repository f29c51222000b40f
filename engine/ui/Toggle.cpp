/*
 * Keeps an on/off value, the graphic that shows it and the toggle's group in step. Clicks and both
 * setters end in Set, which may refuse to switch off for the group's sake, then stores the value,
 * has the group turn the others off, updates the graphic and raises the event. When another member
 * comes on, the group changes this toggle's value directly, not through Set.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace vb {

VB_COMPONENT(Toggle);

void Toggle::Serialize(FieldIO& io) {
    Selectable::Serialize(io);
    io("isOn", _isOn);
    io("group", _group);
    io("graphic", _graphic);
}

void Toggle::Awake() {
    Selectable::Awake();
    if (ToggleGroup* g = _group.get()) g->RegisterToggle(this);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    UpdateGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = _group.get()) g->UnregisterToggle(this);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = _group.get()) old->UnregisterToggle(this);
    _group = g;
    if (g) {
        g->RegisterToggle(this);
        // A toggle that joins while on wins: members already on go off and raise their events.
        if (_isOn) g->NotifyToggleOn(this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (_isOn == on) return;
    ToggleGroup* g = _group.get();
    // The last toggle on in a group that must keep one stays on.
    if (!on && g && !g->allowSwitchOff() && g->isActiveAndEnabled()) {
        bool othersOn = false;
        for (Toggle* t : g->ActiveToggles())
            if (t != this) othersOn = true;
        if (!othersOn) return;
    }
    // Stored before the group and the listeners run, so a listener that reads isOn gets the new
    // value.
    _isOn = on;
    if (on && g) g->NotifyToggleOn(this, notify);
    UpdateGraphic();
    if (notify) onValueChanged.Invoke(_isOn);
}

void Toggle::UpdateGraphic() {
    if (Graphic* gr = _graphic.get()) gr->SetEnabled(_isOn);
}

}  // namespace vb
