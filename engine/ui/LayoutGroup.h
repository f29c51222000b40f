/*
 * Declares the common base of layout groups, which reads its children and reports their combined
 * needs as its own sizes. A derived group computes totals in the calculate passes, hands them over
 * with SetLayoutInputForAxis, and positions rectChildren() in the set passes. Per-axis values are
 * indexed 0 for horizontal and 1 for vertical throughout.
 */
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldIO.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextAnchor.h"

namespace vb {

class RectTransform;

// Space kept free inside a layout group's rectangle.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    void Serialize(FieldIO& io) {
        io("left", left);
        io("right", right);
        io("top", top);
        io("bottom", bottom);
    }
};

// Base of the groups that place their active children (those without ignoreLayout) in their rectangle.
// A group is also a layout element: its sizes are what its children need.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    void Serialize(FieldIO& io) override;

    // Returns a copy; a changed padding has to go back through SetPadding.
    RectOffset padding() const { return _padding; }
    void SetPadding(RectOffset p) { _padding = p; }
    TextAnchor childAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor a) { _childAlignment = a; }

    void CalculateLayoutInputHorizontal() override;
    // The size getters return the totals of the last calculate pass and compute nothing, so that
    // pass has to run before they are read.
    float minWidth() const override { return _totalMin[0]; }
    float preferredWidth() const override { return _totalPreferred[0]; }
    float flexibleWidth() const override { return _totalFlexible[0]; }
    float minHeight() const override { return _totalMin[1]; }
    float preferredHeight() const override { return _totalPreferred[1]; }
    float flexibleHeight() const override { return _totalFlexible[1]; }

protected:
    RectTransform* rectTransform() const;
    // As fresh as the last CalculateLayoutInputHorizontal: children added, removed or switched on
    // or off since then are not reflected.
    const std::vector<RectTransform*>& rectChildren() const { return _rectChildren; }
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    void SetChildAlongAxis(RectTransform* child, int axis, float pos) const;
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const;

    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    // Starting at 0 rather than -1 means a group without calculated totals claims a size of zero
    // instead of having no opinion.
    float _totalMin[2] = {0, 0}, _totalPreferred[2] = {0, 0}, _totalFlexible[2] = {0, 0};

private:
    // Plain pointers to components of the child objects, not owned by the group.
    std::vector<RectTransform*> _rectChildren;
};

}  // namespace vb
