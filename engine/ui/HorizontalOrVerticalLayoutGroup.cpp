/*
 * Lays children out in a line, with one implementation for rows and columns. CalcAlongAxis adds up
 * the children's minimum, preferred and flexible sizes and hands the totals to the base class.
 * SetChildrenAlongAxis compares those totals with the group's actual size and places the children,
 * so the calculation has to run first on each axis. Both go through GetChildSizes, which keeps the
 * sizes that are summed and those that are handed out the same.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/math/Mathf.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace vb {

void HorizontalOrVerticalLayoutGroup::Serialize(FieldIO& io) {
    LayoutGroup::Serialize(io);
    io("spacing", _spacing);
    io("childForceExpandWidth", _forceExpandWidth);
    io("childForceExpandHeight", _forceExpandHeight);
    io("childControlWidth", _controlWidth);
    io("childControlHeight", _controlHeight);
}

// A child whose size is not controlled reports its present size as both minimum and preferred, so
// it can't shrink. Force expand can still give it a flexibility of 1: its cell then grows while
// the child keeps its size.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    if (!controlSize) {
        min = child->sizeDelta()[axis];
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutRebuilder::GetMinSize(child, axis);
        preferred = LayoutRebuilder::GetPreferredSize(child, axis);
        flexible = LayoutRebuilder::GetFlexibleSize(child, axis);
    }
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float padding = static_cast<float>(axis == 0 ? _padding.horizontal() : _padding.vertical());
    bool control = axis == 0 ? _controlWidth : _controlHeight;
    bool expand = axis == 0 ? _forceExpandWidth : _forceExpandHeight;
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    // True for the axis across the line: the height of a row (axis 1, not vertical) or the width
    // of a column (axis 0, vertical).
    bool alongOtherAxis = isVertical ^ (axis == 1);
    for (RectTransform* child : rectChildren()) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, control, expand, min, preferred, flexible);
        if (alongOtherAxis) {
            // Across the line the children lie side by side, so the largest one decides instead of
            // the sum.
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    // Every child added a gap after itself, and the last one is taken back: children of 50 and 80
    // with spacing 10 and padding 20 give 170 - 10 = 160. An empty group added none.
    if (!alongOtherAxis && !rectChildren().empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    // Keeps preferred from falling below minimum, so the divisor in SetChildrenAlongAxis is never
    // negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = rectTransform()->rect().size()[axis];
    bool control = axis == 0 ? _controlWidth : _controlHeight;
    bool expand = axis == 0 ? _forceExpandWidth : _forceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical ^ (axis == 1);
    float padding = static_cast<float>(axis == 0 ? _padding.horizontal() : _padding.vertical());
    if (alongOtherAxis) {
        float inner = size - padding;
        for (RectTransform* child : rectChildren()) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, control, expand, min, preferred, flexible);
            // A flexible child takes all the inner space, another stops at its preferred size:
            // with size 200, padding 20, minimum 50 and preferred 100 the result is 180 or 100.
            float required = std::clamp(inner, min, flexible > 0 ? size : preferred);
            float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its own size and is aligned within its cell: a child of 100 in a
                // cell of 180 moves by 40 at an alignment of 0.5.
                float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? _padding.left : _padding.top);
    float flexibleMultiplier = 0;
    // Space beyond the preferred total is used in one of two ways. Without flexibility the
    // children are aligned as one block; otherwise each unit of flexibility gets an equal part, so
    // a surplus of 100 over a total of 2 adds 50 per unit.
    float surplus = size - _totalPreferred[axis];
    if (surplus > 0) {
        if (_totalFlexible[axis] == 0) pos = GetStartOffset(axis, _totalPreferred[axis] - padding);
        else if (_totalFlexible[axis] > 0) flexibleMultiplier = surplus / _totalFlexible[axis];
    }
    // How far all children stand between minimum and preferred: size 150 between totals of 100 and
    // 200 gives 0.5, so a child with 40 and 80 gets 60. Below the minimum total it stays 0 and the
    // children run past the edge. Equal totals skip the division by zero.
    float minMaxLerp = 0;
    if (_totalMin[axis] != _totalPreferred[axis])
        minMaxLerp = Mathf::Clamp01((size - _totalMin[axis]) / (_totalPreferred[axis] - _totalMin[axis]));
    for (RectTransform* child : rectChildren()) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, control, expand, min, preferred, flexible);
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the cell, not by the child's own size, so an uncontrolled child doesn't
        // shift those after it.
        pos += childSize + _spacing;
    }
}

}  // namespace vb
