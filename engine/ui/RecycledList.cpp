#include "engine/ui/RecycledList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace vb {

VB_COMPONENT(RecycledList);

void RecycledList::Serialize(FieldIO& io) {
    io("cellTemplate", _template);
    io("cellHeight", _cellHeight);
    io("spacing", _spacing);
}

void RecycledList::SetCellTemplate(GameObject* cell) {
    _template = cell;
    if (cell) cell->SetActive(false);
}

void RecycledList::SetItemCount(int n) {
    _count = std::max(0, n);
    Refresh(true);
}

GameObject* RecycledList::Cell(int cell) const { return _cells[static_cast<size_t>(cell)].get(); }

void RecycledList::Refresh(bool rebind) {
    auto* scroll = GetComponent<ScrollRect>();
    RectTransform* content = scroll ? scroll->content() : nullptr;
    RectTransform* viewport = scroll ? scroll->viewport() : nullptr;
    GameObject* tmpl = _template.get();
    if (!content || !viewport || !tmpl || Stride() <= 0) return;

    float total = _count > 0 ? _count * Stride() - _spacing : 0;
    if (std::fabs(content->sizeDelta().y - total) > 0.01f)
        content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, total);

    float viewHeight = viewport->rect().height;
    int visible = static_cast<int>(std::ceil(viewHeight / Stride())) + 2;
    int needed = std::min(visible, _count);
    while (static_cast<int>(_cells.size()) < needed) {
        GameObject* cell = Instantiate(tmpl, content->transform());
        cell->SetActive(true);
        _cells.emplace_back(cell);
        _cellIndex.push_back(-1);
    }
    // How far the content has scrolled up past the view's top.
    float scrolled = std::max(0.0f, content->anchoredPosition().y);
    int first = std::clamp(static_cast<int>(std::floor(scrolled / Stride())) - 1, 0, std::max(0, _count - needed));
    for (size_t c = 0; c < _cells.size(); ++c) {
        GameObject* cell = _cells[c].get();
        if (!cell) continue;
        int index = static_cast<int>(c) < needed ? first + static_cast<int>((static_cast<int>(c) - first % needed + needed) % needed) : -1;
        if (index < 0 || index >= _count) {
            if (cell->activeSelf()) cell->SetActive(false);
            _cellIndex[c] = -1;
            continue;
        }
        if (!cell->activeSelf()) cell->SetActive(true);
        auto* rt = cell->GetComponent<RectTransform>();
        if (rt) {
            rt->SetAnchors({0, 1}, {1, 1});
            rt->SetPivot({0.5f, 1});
            rt->SetSizeDelta({0, _cellHeight});
            rt->SetAnchoredPosition({0, -index * Stride()});
        }
        if (rebind || _cellIndex[c] != index) {
            _cellIndex[c] = index;
            if (_bind) _bind(cell, index);
        }
    }
}

void RecycledList::ScrollTo(int index) {
    auto* scroll = GetComponent<ScrollRect>();
    RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content) return;
    scroll->StopMovement();
    content->SetAnchoredPosition({content->anchoredPosition().x, std::max(0, index) * Stride()});
    Refresh(false);
}

}  // namespace vb
