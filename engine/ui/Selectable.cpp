/*
 * Turns whether a control can be used and whether it is held into a tint on its target graphic.
 * Pointer handlers only change the pressed flag; LateUpdate derives the state again each frame and
 * fades towards that state's colour, so a change in interactability shows without any
 * notification. Enabling applies the colour at once.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/EnumNames.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace vb {

VB_ENUM_NAMES(Selectable::Transition, {Selectable::Transition::None, "None"}, {Selectable::Transition::ColorTint, "ColorTint"})

void ColorBlock::Serialize(FieldIO& io) {
    io("normalColor", normalColor);
    io("highlightedColor", highlightedColor);
    io("pressedColor", pressedColor);
    io("selectedColor", selectedColor);
    io("disabledColor", disabledColor);
    io("colorMultiplier", colorMultiplier);
    io("fadeDuration", fadeDuration);
}

void Selectable::Serialize(FieldIO& io) {
    io("interactable", _interactable);
    io("transition", _transition);
    io("colors", _colors);
    io("targetGraphic", _targetGraphic);
}

void Selectable::Awake() {
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyTint(true); }
void Selectable::OnDisable() {
    // Dropped here so that a control disabled while held does not come back looking pressed.
    _pressed = false;
    if (Graphic* g = _targetGraphic.get()) g->SetTint(Color::white());
}

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::AllowsInteraction(gameObject()); }

Selectable::State Selectable::currentState() const {
    // Disabled wins over a held press; the flag stays, so Pressed returns if interaction is
    // allowed again before release.
    if (!IsInteractable()) return State::Disabled;
    return _pressed ? State::Pressed : State::Normal;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) _pressed = true;
}
void Selectable::OnPointerUp(PointerEventData&) { _pressed = false; }

Color Selectable::LookOf(State state) const {
    Color look;
    switch (state) {
    case State::Pressed: look = _colors.pressedColor; break;
    case State::Disabled: look = _colors.disabledColor; break;
    default: look = _colors.normalColor; break;
    }
    return look * _colors.colorMultiplier;
}

void Selectable::PlayLook(State state) {
    Graphic* g = _targetGraphic.get();
    if (!g || _transition != Transition::ColorTint) return;
    const Color look = LookOf(state);
    g->SetTint(look);
    // Recording the look as the target makes the next ApplyTint see a mismatch and fade back to
    // the current state's colour.
    _tintFrom = _tintTo = look;
    _tintTime = _colors.fadeDuration;
}

void Selectable::ApplyTint(bool instant) {
    Graphic* g = _targetGraphic.get();
    if (!g || _transition != Transition::ColorTint) return;
    const Color target = LookOf(currentState());
    if (instant || _colors.fadeDuration <= 0) {
        g->SetTint(target);
        _tintTo = target;
        _tintTime = _colors.fadeDuration;
        return;
    }
    if (target != _tintTo) {
        // Starting from the tint now shown avoids a jump when the state changes mid-fade. With
        // fadeDuration 0.1 and a 0.02 s frame, the first step is already 0.2 of the way.
        _tintFrom = g->tint();
        _tintTo = target;
        _tintTime = 0;
    }
    _tintTime += Time::unscaledDeltaTime();
    g->SetTint(Color::Lerp(_tintFrom, _tintTo, _tintTime / _colors.fadeDuration));
}

void Selectable::LateUpdate() { ApplyTint(false); }

}  // namespace vb
