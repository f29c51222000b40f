#pragma once
#include "engine/ui/Graphic.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/EventHandlers.h"

namespace vb {


// Tint colours of a control's states; the target graphic's colour is multiplied by the state's colour
// x colorMultiplier, faded over fadeDuration (unscaled time).
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor = Color(0.96f, 0.96f, 0.96f, 1);
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
    Color selectedColor = Color(0.96f, 0.96f, 0.96f, 1);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
    void Serialize(FieldIO& io);
};

// Base of the controls a player presses (buttons, toggles, sliders, text fields): interactable or
// not (also through CanvasGroups above), and the colour tint of its states.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Pressed, Disabled };

    void Serialize(FieldIO& io) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;

    bool interactable() const { return _interactable; }
    void SetInteractable(bool i) { _interactable = i; }
    // Interactable, and every CanvasGroup above allows interaction.
    bool IsInteractable() const;
    Graphic* targetGraphic() const { return _targetGraphic.get(); }
    void SetTargetGraphic(Graphic* g) { _targetGraphic = g; }
    Transition transition() const { return _transition; }
    void SetTransition(Transition t) { _transition = t; }
    const ColorBlock& colors() const { return _colors; }
    void SetColors(const ColorBlock& c) { _colors = c; }
    State currentState() const;
    // Shows a state's look at once, as an animated control's trigger of that state does; later frames
    // fade on to the look of the state the control is in.
    void PlayLook(State state);

protected:
    bool _pressed = false;

private:
    void ApplyTint(bool instant);
    Color LookOf(State state) const;

    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    Ref<Graphic> _targetGraphic;
    Color _tintFrom = Color::white(), _tintTo = Color::white();
    float _tintTime = 0;
    bool _tintStarted = false;
};

}  // namespace vb
