/*
 * Derives a rectangle from the parent's rectangle, the anchors, sizeDelta and the pivot, and
 * places the transform accordingly. Size and position take separate paths: rect() computes the
 * size on demand and caches it, while ApplySelf writes the pivot's position into the Transform.
 * Setters store their fields, report a difference through LayoutChanged and then place this
 * object, along with its descendants where their parent rectangle may have changed.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace vb {

VB_COMPONENT(RectTransform);

// Shared by all instances: once it changes, every cached rectangle counts as stale.
uint64_t RectTransform::s_layoutVersion = 0;

void RectTransform::Serialize(FieldIO& io) {
    io("anchorMin", _anchorMin);
    io("anchorMax", _anchorMax);
    io("anchoredPosition", _anchoredPosition);
    io("sizeDelta", _sizeDelta);
    io("pivot", _pivot);
    // The fields were handed to io directly, past the setters, so the change has to be reported
    // here.
    LayoutChanged();
}

namespace {
// Stores the value; true when it differs (the layout then changed).
bool Store(Vector2& field, Vector2 value) {
    if (field.x == value.x && field.y == value.y) return false;
    field = value;
    return true;
}
}  // namespace

// A setter that changes nothing leaves the rectangles below where they are.
void RectTransform::Reapply(bool changed) {
    if (changed) {
        LayoutChanged();
        Apply();
    } else {
        // Still places this object, since its transform may have been moved directly in the
        // meantime.
        ApplySelf();
    }
}

void RectTransform::SetAnchorMin(Vector2 v) { Reapply(Store(_anchorMin, v)); }
void RectTransform::SetAnchorMax(Vector2 v) { Reapply(Store(_anchorMax, v)); }
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    bool changed = Store(_anchorMin, min);
    // Store stands left of || so that it always runs; the other way round, a changed minimum would
    // skip storing the maximum.
    Reapply(Store(_anchorMax, max) || changed);
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    // A move leaves size and pivot alone, so the children's local positions still hold and only
    // this object is placed.
    if (Store(_anchoredPosition, v)) LayoutChanged();
    ApplySelf();
}
void RectTransform::SetSizeDelta(Vector2 v) { Reapply(Store(_sizeDelta, v)); }
void RectTransform::SetPivot(Vector2 v) { Reapply(Store(_pivot, v)); }

// Moves the lower-left corner and keeps the upper-right one. With width 100 and pivot 0.5, an
// offset of 10 gives width 90 and shifts the pivot by 5, so the right edge stays put.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    _sizeDelta -= offset;
    _anchoredPosition += Vector2::Scale(offset, Vector2::one() - _pivot);
    LayoutChanged();
    Apply();
}
// The mirror case: the upper-right corner moves, and the pivot shifts by its own fraction of the
// offset.
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    _sizeDelta += offset;
    _anchoredPosition += Vector2::Scale(offset, _pivot);
    LayoutChanged();
    Apply();
}

RectTransform* RectTransform::parentRectTransform() const {
    GameObject* p = gameObject()->parentObject();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
    RectTransform* p = parentRectTransform();
    // Without a parent rectangle the size is zero, so sizeDelta alone decides the child's size.
    return p ? p->rect() : Rect{};
}

// The rectangle is in local space with the pivot at the origin. With parent width 400, anchors
// 0.25 and 0.75, sizeDelta -20 and pivot 0.5, the width is 200 - 20 = 180 and x starts at -90. The
// cache holds only while both the layout and the hierarchy versions match.
Rect RectTransform::rect() const {
    uint64_t hierarchy = Transform::hierarchyVersion();
    if (_rectLayoutVersion == s_layoutVersion && _rectHierarchyVersion == hierarchy) return _rect;
    Rect parent = parentRect();
    Vector2 size = Vector2::Scale(parent.size(), _anchorMax - _anchorMin) + _sizeDelta;
    _rect = {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    _rectLayoutVersion = s_layoutVersion;
    _rectHierarchyVersion = hierarchy;
    return _rect;
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    // Order: lower left, upper left, upper right, lower right.
    return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
            Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    for (auto& p : c) p = transform()->TransformPoint(p);
    return c;
}

// Axis-aligned bounds of the four corners, so for a rotated object they are larger than the
// rectangle itself.
Rect RectTransform::worldRect() const {
    auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

Vector2 RectTransform::WorldToLocal(Vector2 worldPoint) const {
    // The interface plane is z = the object's world z; a flat transform needs no ray.
    Vector3 local = transform()->InverseTransformPoint({worldPoint.x, worldPoint.y, transform()->position().z});
    return {local.x, local.y};
}

// Tests in local space, so rotation and scale are respected; points on the border count as inside.
bool RectTransform::ContainsWorldPoint(Vector2 worldPoint) const {
    Vector2 p = WorldToLocal(worldPoint);
    Rect r = rect();
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Vector2 parentSize = parentRect().size();
    Vector2 sd = _sizeDelta;
    // Solves the size formula of rect() for sizeDelta: to be 250 wide in a parent of 400 with
    // anchors 0 and 0.5, it becomes 250 - 200 = 50.
    sd[i] = size - parentSize[i] * (_anchorMax[i] - _anchorMin[i]);
    Reapply(Store(_sizeDelta, sd));
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    Vector2 anchorMin = _anchorMin, anchorMax = _anchorMax, sizeDelta = _sizeDelta, position = _anchoredPosition;
    // With both anchors on one edge the parent's size no longer stretches this axis, so sizeDelta
    // is the size itself.
    anchorMin[axis] = anchor;
    anchorMax[axis] = anchor;
    sizeDelta[axis] = size;
    // Places the pivot, not the edge. For size 100, inset 10 and pivot 0.5 that is 60 from the
    // left edge, or -60 from the right one.
    position[axis] = end ? -inset - size * (1.0f - _pivot[axis]) : inset + size * _pivot[axis];
    bool changed = Store(_anchorMin, anchorMin);
    changed = Store(_anchorMax, anchorMax) || changed;
    changed = Store(_sizeDelta, sizeDelta) || changed;
    changed = Store(_anchoredPosition, position) || changed;
    Reapply(changed);
}

void RectTransform::ApplySelf() {
    // A root canvas places itself over the screen.
    if (auto* canvas = gameObject()->GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) return;
    RectTransform* parent = parentRectTransform();
    if (!parent) return;
    Rect pr = parent->rect();
    // The reference point lies between the anchors at the pivot's fraction; anchoredPosition is
    // measured from there.
    Vector2 anchorRef = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);
    Vector2 p = pr.position() + Vector2::Scale(pr.size(), anchorRef) + _anchoredPosition;
    Vector3 lp = transform()->localPosition();
    // Written only on a real difference, and with z kept, as the layout governs x and y alone.
    if (lp.x != p.x || lp.y != p.y) transform()->SetLocalPosition({p.x, p.y, lp.z});
    // Lets ApplyIfMoved recognise a transform that was changed after this placement.
    _placedVersion = transform()->version();
}

void RectTransform::ApplyIfMoved() {
    if (transform()->version() != _placedVersion) ApplySelf();
}

// Places this object before its children and appends each one placed to the list without clearing
// it. Inactive children are skipped with their whole branch, and a child without a RectTransform
// ends the descent there.
void RectTransform::ApplyActive(std::vector<RectTransform*>& placed) {
    ApplySelf();
    placed.push_back(this);
    GameObject* go = gameObject();
    for (int i = 0; i < go->childCount(); ++i)
        if (GameObject* child = go->child(i); child->activeInHierarchy())
            if (auto* rt = child->GetComponent<RectTransform>()) rt->ApplyActive(placed);
}

// Unlike ApplyActive, this includes inactive children, so their positions follow the change as
// well.
void RectTransform::Apply() {
    ApplySelf();
    GameObject* go = gameObject();
    for (int i = 0; i < go->childCount(); ++i)
        if (auto* rt = go->child(i)->GetComponent<RectTransform>()) rt->Apply();
}

}  // namespace vb
