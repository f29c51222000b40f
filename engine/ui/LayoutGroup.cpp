/*
 * Supplies what concrete layout groups share: the list of children to place, the totals reported
 * upwards, and the arithmetic for alignment and placement. The horizontal input pass collects the
 * children, and the later passes work from that list.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace vb {

void LayoutGroup::Serialize(FieldIO& io) {
    io("padding", _padding);
    io("childAlignment", _childAlignment);
}

RectTransform* LayoutGroup::rectTransform() const { return GetComponent<RectTransform>(); }

// Starts the list afresh in child order. An override that uses rectChildren() has to call this
// first, or it works with the children of an earlier pass.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    _rectChildren.clear();
    GameObject* go = gameObject();
    for (int i = 0; i < go->childCount(); ++i) {
        GameObject* c = go->child(i);
        if (!c->activeInHierarchy()) continue;
        auto* rt = c->GetComponent<RectTransform>();
        if (!rt) continue;
        auto* le = c->GetComponent<LayoutElement>();
        // A disabled LayoutElement cannot take its object out of the layout.
        if (le && le->enabled() && le->ignoreLayout()) continue;
        _rectChildren.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    _totalMin[axis] = min;
    _totalPreferred[axis] = preferred;
    _totalFlexible[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalFraction(_childAlignment) : VerticalFraction(_childAlignment);
}

// Shares the space left over by the alignment fraction. With width 200, padding 10 on both sides,
// content 100 and fraction 0.5, the surplus is 80 and the start is 10 + 40 = 50.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? _padding.horizontal() : _padding.vertical());
    float available = rectTransform()->rect().size()[axis];
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? _padding.left : _padding.top) + surplus * GetAlignmentOnAxis(axis);
}

// Leaves the child's sizeDelta on this axis as its size.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) const {
    SetChildAlongAxis(child, axis, pos, child->sizeDelta()[axis]);
}

// Positions count from the left edge or downwards from the top edge, and the child's anchors on
// this axis are moved to that edge.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const {
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

}  // namespace vb
