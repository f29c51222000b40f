#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {

class GameObject;
class RectTransform;

// A vertical list of many items on a ScrollRect that keeps only the cells that can be seen (plus one
// above and below): cells are copies of the cell template, moved and bound again as the list
// scrolls. The content's height follows the item count; the content should be anchored to the top.
class RecycledList : public Component {
public:
    using BindCell = std::function<void(GameObject* cell, int index)>;

    void Serialize(FieldIO& io) override;
    void LateUpdate() override { Refresh(false); }

    // The cell to copy (kept inactive), the item height and the gap between items.
    void SetCellTemplate(GameObject* cell);
    void SetCellHeight(float h) { _cellHeight = h; }
    void SetSpacing(float s) { _spacing = s; }
    void SetBindCell(BindCell bind) { _bind = std::move(bind); }
    void SetItemCount(int n);
    int itemCount() const { return _count; }
    // Items of their own heights (the cell height then goes unused); the count is the list's size.
    void SetItemHeights(std::vector<float> heights);
    // Where the item's top is, down from the content's top.
    float ItemOffset(int index) const;

    // Re-places the cells; with rebind every visible cell is bound again.
    void Refresh(bool rebind);
    // Scrolls so that the item is at the top of the view.
    void ScrollTo(int index);

    // The cells made so far and the item each shows (-1: unused).
    int cellCount() const { return static_cast<int>(_cells.size()); }
    int IndexOfCell(int cell) const { return _cellIndex[static_cast<size_t>(cell)]; }
    GameObject* Cell(int cell) const;

private:
    float Stride() const { return _cellHeight + _spacing; }
    void RefreshVaried(bool rebind);

    Ref<GameObject> _template;
    float _cellHeight = 100, _spacing = 0;
    int _count = 0;
    BindCell _bind;
    std::vector<Ref<GameObject>> _cells;
    std::vector<int> _cellIndex;
    std::vector<float> _heights;
    std::vector<float> _offsets;  // of each item's top, and the end after the last
};

}  // namespace vb
