#pragma once
#include "engine/ui/RectTransform.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace vb {


// A value between minValue and maxValue picked by pressing or dragging along the slider. The fill
// rectangle's anchors stretch to the value and the handle's anchors sit at it.
class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    void Serialize(FieldIO& io) override;
    void OnEnable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

    float minValue() const { return _min; }
    float maxValue() const { return _max; }
    void SetRange(float min, float max);
    bool wholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool w);
    float value() const { return _value; }
    // Clamped (and rounded with wholeNumbers); raises onValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    Direction direction() const { return _direction; }
    void SetDirection(Direction d) { _direction = d; }
    RectTransform* fillRect() const { return _fillRect.get(); }
    void SetFillRect(RectTransform* r) { _fillRect = r; }
    RectTransform* handleRect() const { return _handleRect.get(); }
    void SetHandleRect(RectTransform* r) { _handleRect = r; }

    UIEvent<float> onValueChanged;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(Vector2 screenPoint);
    float ClampValue(float v) const;

    float _min = 0, _max = 1, _value = 0;
    bool _wholeNumbers = false;
    Direction _direction = Direction::LeftToRight;
    Ref<RectTransform> _fillRect, _handleRect;
};

VB_ENUM_NAMES(Slider::Direction, {Slider::Direction::LeftToRight, "LeftToRight"},
              {Slider::Direction::RightToLeft, "RightToLeft"}, {Slider::Direction::BottomToTop, "BottomToTop"},
              {Slider::Direction::TopToBottom, "TopToBottom"})

}  // namespace vb
