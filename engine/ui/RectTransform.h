#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Rect.h"

namespace vb {

// The rectangle of an interface object, laid out from its parent's rectangle. It sits beside the
// object's Transform and drives the Transform's local x and y; rotation, scale and z stay the
// Transform's own, so tweens of scale or rotation keep working.
//
// Interface space has y up. Anchors are fractions of the parent rectangle (min = lower-left corner,
// max = upper-right); offsets are distances from the anchors to this rectangle's corners; the pivot
// (fraction of this rectangle) is the point that sits at the anchored position and that the
// Transform's position names. With equal anchors, sizeDelta is the size; otherwise it is how much
// bigger the rectangle is than the anchored area.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() { LayoutChanged(); }
    ~RectTransform() override { LayoutChanged(); }
    void Serialize(FieldIO& io) override;
    void OnEnable() override { Apply(); }

    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 anchoredPosition() const { return _anchoredPosition; }
    Vector2 sizeDelta() const { return _sizeDelta; }
    Vector2 pivot() const { return _pivot; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // Changes the pivot keeping the anchored position (the rectangle moves).
    void SetPivot(Vector2 v);

    // Distances from the lower-left anchor to the lower-left corner, and from the upper-right anchor to
    // the upper-right corner.
    Vector2 offsetMin() const { return _anchoredPosition - Vector2::Scale(_sizeDelta, _pivot); }
    Vector2 offsetMax() const { return _anchoredPosition + Vector2::Scale(_sizeDelta, Vector2::one() - _pivot); }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // This rectangle in its own space (the pivot at the origin).
    Rect rect() const;
    // The parent's rectangle in the parent's space (zero without a parent rectangle).
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;

    // Corners in world space (screen pixels for screen canvases): lower-left, upper-left, upper-right,
    // lower-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;
    // The axis-aligned bounds of the world corners, as a Rect with y up.
    Rect worldRect() const;
    // A world (screen) point in this rectangle's own space, and whether it lies inside.
    Vector2 WorldToLocal(Vector2 worldPoint) const;
    bool ContainsWorldPoint(Vector2 worldPoint) const;

    // Resizes along the axis keeping the anchors (what layout fitters do).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the axis to one parent edge and places the rectangle `inset` from it with that size
    // (what layout groups do).
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Places the Transform (local x, y) from the layout, for this rectangle and every one below it.
    void Apply();
    // Places this Transform and those of the active rectangles below it, listing them parents first:
    // what an interface needs each frame (inactive ones are placed when they are enabled again).
    void ApplyActive(std::vector<RectTransform*>& placed);
    // Places only this Transform, and only when it moved since it was last placed (its own placement or
    // an ancestor's changed): what a frame needs when no rectangle and no parent changed.
    void ApplyIfMoved();
    // Grows whenever any rectangle's layout changes (added, removed, or a field set to a new value).
    static uint64_t layoutVersion() { return s_layoutVersion; }

private:
    void ApplySelf();
    // Apply when a field changed, else only this rectangle's own placement.
    void Reapply(bool changed);
    uint64_t _placedVersion = ~0ull;  // the Transform's version when it was last placed
    // Any rectangle's layout changed: every remembered rectangle is stale.
    static void LayoutChanged() { ++s_layoutVersion; }
    static uint64_t s_layoutVersion;
    // rect() walks up to the root canvas; it is asked for thousands of times a frame, so the answer
    // is kept until any rectangle or the hierarchy changes.
    mutable Rect _rect;
    mutable uint64_t _rectLayoutVersion = ~0ull;
    mutable uint64_t _rectHierarchyVersion = ~0ull;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _anchoredPosition{0, 0};
    Vector2 _sizeDelta{100, 100};
    Vector2 _pivot{0.5f, 0.5f};
};

}  // namespace vb
