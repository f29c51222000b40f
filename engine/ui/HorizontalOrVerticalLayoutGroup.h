#pragma once
#include "engine/ui/LayoutGroup.h"

namespace vb {

// Places children in a row or a column with spacing. With control child size the group sets the
// children's sizes (between their minimum and preferred size, plus a share of any surplus by
// flexibility); force expand gives every child at least a flexibility of 1.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    void Serialize(FieldIO& io) override;

    float spacing() const { return _spacing; }
    void SetSpacing(float s) { _spacing = s; }
    bool childForceExpandWidth() const { return _forceExpandWidth; }
    void SetChildForceExpandWidth(bool b) { _forceExpandWidth = b; }
    bool childForceExpandHeight() const { return _forceExpandHeight; }
    void SetChildForceExpandHeight(bool b) { _forceExpandHeight = b; }
    bool childControlWidth() const { return _controlWidth; }
    void SetChildControlWidth(bool b) { _controlWidth = b; }
    bool childControlHeight() const { return _controlHeight; }
    void SetChildControlHeight(bool b) { _controlHeight = b; }

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;

    float _spacing = 0;
    bool _forceExpandWidth = true, _forceExpandHeight = true;
    bool _controlWidth = true, _controlHeight = true;
};

}  // namespace vb
