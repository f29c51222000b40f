/*
 * Holds a number within a range, shows it through the anchors of two rectangles, and turns a
 * pointer position back into that number. Value setters, presses and drags all end in Set, which
 * stores the value, moves the rectangles and then raises the event. Pointer input gets there
 * through UpdateDrag and SetNormalizedValue, so it is clamped, rounded and announced like a call
 * from code.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace vb {

VB_COMPONENT(Slider);

void Slider::Serialize(FieldIO& io) {
    Selectable::Serialize(io);
    io("minValue", _min);
    io("maxValue", _max);
    io("wholeNumbers", _wholeNumbers);
    io("value", _value);
    io("direction", _direction);
    io("fillRect", _fillRect);
    io("handleRect", _handleRect);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Serialize does not clamp what it reads, so the value is brought into range here, without
    // raising onValueChanged.
    _value = ClampValue(_value);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // The bounds may be given backwards: with minValue 10 and maxValue 0 the value is still held
    // within 0..10.
    float c = Mathf::Clamp(v, std::min(_min, _max), std::max(_min, _max));
    return _wholeNumbers ? std::round(c) : c;
}

void Slider::SetRange(float min, float max) {
    _min = min;
    _max = max;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool w) {
    _wholeNumbers = w;
    Set(_value, true);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    float c = ClampValue(v);
    bool changed = c != _value;
    _value = c;
    UpdateVisuals();
    // Raised last, so a listener that reads value() sees the new number, and one that sets the
    // same number again causes no second event.
    if (changed && notify) onValueChanged.Invoke(_value);
}

float Slider::normalizedValue() const { return _min == _max ? 0.0f : Mathf::InverseLerp(_min, _max, _value); }
void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(_min, _max, n)); }

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int axis = (_direction == Direction::LeftToRight || _direction == Direction::RightToLeft) ? 0 : 1;
    bool reverse = _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
    if (RectTransform* fill = _fillRect.get()) {
        Vector2 amin = fill->anchorMin(), amax = fill->anchorMax();
        // At n = 0.25 the fill's anchors run 0..0.25, or 0.75..1 when reversed; the other axis
        // keeps its anchors.
        if (reverse) {
            amin[axis] = 1 - n;
            amax[axis] = 1;
        } else {
            amin[axis] = 0;
            amax[axis] = n;
        }
        fill->SetAnchors(amin, amax);
    }
    if (RectTransform* handle = _handleRect.get()) {
        Vector2 amin = handle->anchorMin(), amax = handle->anchorMax();
        amin[axis] = amax[axis] = reverse ? 1 - n : n;
        handle->SetAnchors(amin, amax);
    }
}

void Slider::UpdateDrag(Vector2 screenPoint) {
    // The area the handle (or the fill) moves in: its parent, else the slider itself.
    RectTransform* area = nullptr;
    // Anchors are fractions of the parent, so the pointer is measured in the parent too.
    if (RectTransform* h = _handleRect.get()) area = h->parentRectTransform();
    if (!area)
        if (RectTransform* f = _fillRect.get()) area = f->parentRectTransform();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    Vector2 local = area->WorldToLocal(screenPoint);
    Rect r = area->rect();
    int axis = (_direction == Direction::LeftToRight || _direction == Direction::RightToLeft) ? 0 : 1;
    float size = r.size()[axis];
    if (size <= 0) return;
    // In an area that starts at x = -50 and is 200 wide, local x 30 gives (30 + 50) / 200 = 0.4,
    // or 0.6 when reversed.
    float n = Mathf::Clamp01((local[axis] - r.position()[axis]) / size);
    if (_direction == Direction::RightToLeft || _direction == Direction::TopToBottom) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) UpdateDrag(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) UpdateDrag(data.position);
}

}  // namespace vb
