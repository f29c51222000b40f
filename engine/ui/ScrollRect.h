#pragma once
#include "engine/ui/RectTransform.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/render/Rect.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace vb {


// A view that shows part of a larger content rectangle and moves it by dragging and the wheel.
// Beyond the content's edges, Elastic lets the drag stretch (with resistance) and springs back over
// about `elasticity` seconds, Clamped stops at the edge, Unrestricted lets it go anywhere. After a
// drag the content keeps moving with inertia, its speed falling by decelerationRate per second.
// Times are unscaled.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    void Serialize(FieldIO& io) override;
    void LateUpdate() override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    RectTransform* content() const { return _content.get(); }
    void SetContent(RectTransform* c) { _content = c; }
    // The visible area (this object's rectangle when not set).
    RectTransform* viewport() const;
    void SetViewport(RectTransform* v) { _viewport = v; }
    bool horizontal() const { return _horizontal; }
    void SetHorizontal(bool h) { _horizontal = h; }
    bool vertical() const { return _vertical; }
    void SetVertical(bool v) { _vertical = v; }
    MovementType movementType() const { return _movementType; }
    void SetMovementType(MovementType m) { _movementType = m; }
    float elasticity() const { return _elasticity; }
    void SetElasticity(float e) { _elasticity = e; }
    bool inertia() const { return _inertia; }
    void SetInertia(bool i) { _inertia = i; }
    float decelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float d) { _decelerationRate = d; }
    float scrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float s) { _scrollSensitivity = s; }
    Vector2 velocity() const { return _velocity; }
    void SetVelocity(Vector2 v) { _velocity = v; }
    bool dragging() const { return _dragging; }

    // 0..1 along each axis: 0 shows the content's left (bottom) edge, 1 its right (top) edge.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
    void StopMovement() { _velocity = {}; }

    // How far the content would have to move (in its anchored position) to be back inside its bounds.
    Vector2 CalculateOffset(Vector2 delta) const;

    UIEvent<Vector2> onValueChanged;

private:
    // The viewport's and the content's bounds in the viewport's space.
    void Bounds(Rect& view, Rect& content) const;
    void SetContentAnchoredPosition(Vector2 p);

    Ref<RectTransform> _content, _viewport;
    bool _horizontal = true, _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 1.0f;
    Vector2 _velocity;
    bool _dragging = false;
    Vector2 _pointerStartLocal, _contentStartPosition, _prevPosition;
};

VB_ENUM_NAMES(ScrollRect::MovementType, {ScrollRect::MovementType::Unrestricted, "Unrestricted"},
              {ScrollRect::MovementType::Elastic, "Elastic"}, {ScrollRect::MovementType::Clamped, "Clamped"})

}  // namespace vb
