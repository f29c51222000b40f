/*
 * Shows a long list with a few cell copies that are moved and bound to new items as the content
 * scrolls. Refresh does the work: it sets the content's height, makes missing cells, finds the
 * first item needed from the content's anchored y and deals the items out to the cells in a ring.
 * New counts, new heights, ScrollTo and each LateUpdate lead into it. A filled _offsets switches
 * it to RefreshVaried, which looks positions up instead of multiplying by the stride.
 */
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

// The count, the heights and the binding callback are not stored, so code has to supply them at
// run time.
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
    // An empty _offsets puts the list back on even heights, so this must come before Refresh picks
    // its path.
    _heights.clear();
    _offsets.clear();
    _count = std::max(0, n);
    Refresh(true);
}

void RecycledList::SetItemHeights(std::vector<float> heights) {
    _heights = std::move(heights);
    // Running sums, one entry more than there are items: heights 50 and 80 with spacing 10 give 0,
    // 60, 150.
    _offsets.assign(_heights.size() + 1, 0.0f);
    for (size_t i = 0; i < _heights.size(); ++i) _offsets[i + 1] = _offsets[i] + std::max(0.0f, _heights[i]) + _spacing;
    _count = static_cast<int>(_heights.size());
    Refresh(true);
}

float RecycledList::ItemOffset(int index) const {
    if (_offsets.empty()) return std::max(0, index) * Stride();
    return _offsets[static_cast<size_t>(std::clamp(index, 0, _count))];
}

void RecycledList::RefreshVaried(bool rebind) {
    auto* scroll = GetComponent<ScrollRect>();
    RectTransform* content = scroll ? scroll->content() : nullptr;
    RectTransform* viewport = scroll ? scroll->viewport() : nullptr;
    GameObject* tmpl = _template.get();
    if (!content || !viewport || !tmpl) return;
    const int n = _count;
    // The table counts a gap after the last item too, which the content does not need: 150 - 10 =
    // 140.
    float total = n > 0 ? _offsets[static_cast<size_t>(n)] - _spacing : 0;
    if (std::fabs(content->sizeDelta().y - total) > 0.01f)
        content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, total);
    float scrolled = std::max(0.0f, content->anchoredPosition().y);
    float viewHeight = viewport->rect().height;
    // One item more on each side, as with even heights.
    int first = static_cast<int>(std::upper_bound(_offsets.begin(), _offsets.begin() + n, scrolled) - _offsets.begin()) - 2;
    // upper_bound lands one past the item at the view's top, so 2 less is the item above it:
    // offsets 0, 50, 100, 150 scrolled by 100 give 3, then 1. At the list's top that is negative.
    first = std::max(0, first);
    int last = first;
    while (last < n && _offsets[static_cast<size_t>(last)] < scrolled + viewHeight) ++last;
    last = std::min(n, last + 1);
    while (static_cast<int>(_cells.size()) < last - first) {
        GameObject* cell = Instantiate(tmpl, content->transform());
        cell->SetActive(true);
        _cells.emplace_back(cell);
        _cellIndex.push_back(-1);
    }
    const int cells = static_cast<int>(_cells.size());
    for (int c = 0; c < cells; ++c) {
        GameObject* cell = _cells[static_cast<size_t>(c)].get();
        if (!cell) continue;
        // Item i goes to cell i modulo cells, so an item still in range keeps its cell and
        // binding. The second modulo handles a negative c - first: with 5 cells and first 7, cell
        // 1 gets item 11.
        int index = cells > 0 ? first + ((c - first) % cells + cells) % cells : -1;
        if (index < first || index >= last) {
            if (cell->activeSelf()) cell->SetActive(false);
            _cellIndex[static_cast<size_t>(c)] = -1;
            continue;
        }
        if (!cell->activeSelf()) cell->SetActive(true);
        if (auto* rt = cell->GetComponent<RectTransform>()) {
            rt->SetAnchors({0, 1}, {1, 1});
            rt->SetPivot({0.5f, 1});
            rt->SetSizeDelta({0, _heights[static_cast<size_t>(index)]});
            rt->SetAnchoredPosition({0, -_offsets[static_cast<size_t>(index)]});
        }
        if (rebind || _cellIndex[static_cast<size_t>(c)] != index) {
            _cellIndex[static_cast<size_t>(c)] = index;
            if (_bind) _bind(cell, index);
        }
    }
}

GameObject* RecycledList::Cell(int cell) const { return _cells[static_cast<size_t>(cell)].get(); }

void RecycledList::Refresh(bool rebind) {
    if (!_offsets.empty()) return RefreshVaried(rebind);
    auto* scroll = GetComponent<ScrollRect>();
    RectTransform* content = scroll ? scroll->content() : nullptr;
    RectTransform* viewport = scroll ? scroll->viewport() : nullptr;
    GameObject* tmpl = _template.get();
    if (!content || !viewport || !tmpl || Stride() <= 0) return;

    float total = _count > 0 ? _count * Stride() - _spacing : 0;
    if (std::fabs(content->sizeDelta().y - total) > 0.01f)
        content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, total);

    float viewHeight = viewport->rect().height;
    // A height of 250 with stride 100 gives 3 + 2 = 5 cells, enough for one above and for an item
    // cut by the view's edge.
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
    // The upper limit keeps all needed cells on real items at the end: 20 items and 5 cells stop
    // at 15.
    int first = std::clamp(static_cast<int>(std::floor(scrolled / Stride())) - 1, 0, std::max(0, _count - needed));
    for (size_t c = 0; c < _cells.size(); ++c) {
        GameObject* cell = _cells[c].get();
        if (!cell) continue;
        // With first 2 and 5 needed, cells 0 to 4 show items 5, 6, 2, 3, 4; at first 3 only cell 2
        // changes, from 2 to 7.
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
    // Leftover speed would carry the content away from the item again.
    scroll->StopMovement();
    content->SetAnchoredPosition({content->anchoredPosition().x, ItemOffset(index)});
    Refresh(false);
}

}  // namespace vb
