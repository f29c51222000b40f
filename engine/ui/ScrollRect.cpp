/*
 * Turns drags, wheel steps and leftover speed into the content's anchored position. Bounds
 * measures view and content in the viewport's space, and CalculateOffset derives from that how far
 * a planned move would overshoot, which each movement type then treats in its own way. OnBeginDrag
 * records the starting points that OnDrag measures from; while the drag lasts, LateUpdate samples
 * the speed, and after OnEndDrag it spends that speed as inertia or springs the content back.
 * These moves end in SetContentAnchoredPosition, which holds switched-off axes still and reports
 * changes.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace vb {

VB_COMPONENT(ScrollRect);

namespace {
// Resistance of an elastic over-drag: the further past the edge, the less the content follows.
float RubberDelta(float overStretching, float viewSize) {
    // The result grows ever more slowly and stays below viewSize: 200 past the edge of a 400 view
    // gives about 86.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overStretching);
}
}  // namespace

void ScrollRect::Serialize(FieldIO& io) {
    io("content", _content);
    io("viewport", _viewport);
    io("horizontal", _horizontal);
    io("vertical", _vertical);
    io("movementType", _movementType);
    io("elasticity", _elasticity);
    io("inertia", _inertia);
    io("decelerationRate", _decelerationRate);
    io("scrollSensitivity", _scrollSensitivity);
}

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = _viewport.get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::Bounds(Rect& view, Rect& content) const {
    RectTransform* vp = viewport();
    RectTransform* c = _content.get();
    view = vp ? vp->rect() : Rect{};
    // With nothing to measure, equal bounds make every overshoot zero.
    if (!c || !vp) {
        content = view;
        return;
    }
    // Going through world space takes in any scale or rotation between content and viewport; the
    // loop then takes the box around the four turned corners.
    auto corners = c->GetWorldCorners();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& w : corners) {
        Vector3 l = vp->transform()->InverseTransformPoint(w);
        x0 = std::min(x0, l.x);
        x1 = std::max(x1, l.x);
        y0 = std::min(y0, l.y);
        y1 = std::max(y1, l.y);
    }
    // Content smaller than the view counts as the view's size, grown around the content's pivot.
    Vector2 pivot = c->pivot();
    float w = x1 - x0, h = y1 - y0;
    if (w < view.width) {
        float extra = view.width - w;
        x0 -= extra * pivot.x;
        x1 += extra * (1 - pivot.x);
    }
    // With a view 400 high, content 100 high and pivot y 1, all 300 extra goes below, so short
    // content rests at the view's top.
    if (h < view.height) {
        float extra = view.height - h;
        y0 -= extra * pivot.y;
        y1 += extra * (1 - pivot.y);
    }
    content = Rect::MinMaxRect(x0, y0, x1, y1);
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted) return offset;
    Rect view, content;
    Bounds(view, content);
    float minX = content.xMin() + delta.x, maxX = content.xMax() + delta.x;
    float minY = content.yMin() + delta.y, maxY = content.yMax() + delta.y;
    // Bounds made the content at least as large as the view, so at most one edge per axis can have
    // come inside it. A left edge 30 inside the view gives -30.
    if (_horizontal) {
        if (minX > view.xMin()) offset.x = view.xMin() - minX;
        else if (maxX < view.xMax()) offset.x = view.xMax() - maxX;
    }
    if (_vertical) {
        if (maxY < view.yMax()) offset.y = view.yMax() - maxY;
        else if (minY > view.yMin()) offset.y = view.yMin() - minY;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = _content.get();
    if (!c) return;
    Vector2 cur = c->anchoredPosition();
    if (!_horizontal) p.x = cur.x;
    if (!_vertical) p.y = cur.y;
    // Listeners are told only about a real move, and after it, so they read the new position.
    if (p.x != cur.x || p.y != cur.y) {
        c->SetAnchoredPosition(p);
        onValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* vp = viewport();
    if (!vp || !_content) return;
    _velocity = {};
    _dragging = true;
    // From where the press began, so the content keeps up with the finger across the drag threshold.
    _pointerStartLocal = vp->WorldToLocal(data.pressPosition);
    _contentStartPosition = _content->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* vp = viewport();
    if (!_dragging || !vp || !_content) return;
    // The drag is measured in the viewport's units; the content's anchored position is in its parent's.
    Vector2 pointerDelta = vp->WorldToLocal(data.position) - _pointerStartLocal;
    // Measured from the start of the drag and not from the last event, so resistance does not add
    // up from one event to the next.
    Vector2 position = _contentStartPosition + pointerDelta;
    Vector2 offset = CalculateOffset(position - _content->anchoredPosition());
    // This brings the content back to the edge; Elastic then lets it out again by the reduced
    // amount. Dragged 200 past the edge of a 400 view, it ends about 86 past it.
    position += offset;
    if (_movementType == MovementType::Elastic) {
        Rect view = vp->rect();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentAnchoredPosition(position);
}

// The speed is left alone, as LateUpdate needs it for the inertia that follows.
void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!_content) return;
    Vector2 delta = data.scrollDelta;
    delta.y *= -1;  // wheel away from the user moves the content down the list
    // A list that scrolls one way takes the stronger wheel axis, so a sideways wheel still moves a
    // vertical list.
    if (_vertical && !_horizontal && std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    if (_horizontal && !_vertical && std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    Vector2 position = _content->anchoredPosition() + delta * (_scrollSensitivity * 20.0f);
    // Elastic is not held back here: the wheel may overshoot, and LateUpdate springs the content
    // back.
    if (_movementType == MovementType::Clamped) position += CalculateOffset(position - _content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = _content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    // The speed below is divided by dt.
    if (dt <= 0) return;
    Vector2 offset = CalculateOffset({});
    if (!_dragging && (offset != Vector2::zero() || _velocity != Vector2::zero())) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (_movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = _velocity[axis];
                float smooth = std::max(_elasticity, 1e-3f);
                // The target is the edge itself, and the drag's speed feeds the spring, so a
                // release while moving runs on smoothly. The floor on smooth keeps an elasticity
                // of 0 usable.
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed, smooth,
                                                   Mathf::Infinity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                _velocity[axis] = speed;
            } else if (_inertia) {
                // The power makes the slowdown independent of the frame rate: at 0.135, a speed of
                // 1000 is 135 after one second.
                _velocity[axis] *= std::pow(_decelerationRate, dt);
                if (std::fabs(_velocity[axis]) < 1) _velocity[axis] = 0;
                position[axis] += _velocity[axis] * dt;
            } else {
                _velocity[axis] = 0;
            }
        }
        if (_movementType == MovementType::Clamped) {
            offset = CalculateOffset(position - c->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (_dragging && _inertia) {
        Vector2 newVelocity = (c->anchoredPosition() - _prevPosition) / dt;
        // Blending evens out jerky input, about a sixth of the new speed per frame at 60 frames a
        // second. A finger held still before release lets the speed die down.
        _velocity = Vector2::Lerp(_velocity, newVelocity, dt * 10);
    }
    // Kept up to date outside drags too, so a drag's first sample does not include older movement.
    _prevPosition = c->anchoredPosition();
}

Vector2 ScrollRect::normalizedPosition() const {
    Rect view, content;
    Bounds(view, content);
    Vector2 n;
    float sx = content.width - view.width, sy = content.height - view.height;
    // Without room to scroll there is nothing to divide by, so the answer is just 0 or 1.
    // Otherwise it is not limited: an over-drag gives values outside 0..1.
    n.x = sx <= 0 ? (content.xMin() > view.xMin() ? 1.0f : 0.0f) : (view.xMin() - content.xMin()) / sx;
    n.y = sy <= 0 ? (content.yMin() > view.yMin() ? 1.0f : 0.0f) : (view.yMin() - content.yMin()) / sy;
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    RectTransform* c = _content.get();
    if (!c) return;
    Rect view, content;
    Bounds(view, content);
    Vector2 delta;
    float sx = content.width - view.width, sy = content.height - view.height;
    // The inverse of normalizedPosition: content 1000 wide in a view of 300 has 700 of room, so
    // 0.5 puts its left edge 350 left of the view's. An axis without room stays put.
    if (sx > 0) delta.x = (view.xMin() - p.x * sx) - content.xMin();
    if (sy > 0) delta.y = (view.yMin() - p.y * sy) - content.yMin();
    // Viewport units to the content parent's units (the same unless scaled between them).
    Vector2 pos = c->anchoredPosition() + delta;
    // Set directly, so this also moves a switched-off axis, and the event below fires even when
    // nothing moved.
    c->SetAnchoredPosition(pos);
    _velocity = {};
    onValueChanged.Invoke(normalizedPosition());
}

}  // namespace vb
