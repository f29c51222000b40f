/*
 * Arranges children in a grid of equal cells, in four passes that depend on each other. The
 * horizontal calculation turns the child count and the constraint into a minimum and a preferred
 * width, and the horizontal set pass gives the children their size. The vertical calculation then
 * derives the row count, in the flexible case from the width the group has by then. The vertical
 * set pass places the children on both axes, so it has to come last.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace vb {

VB_COMPONENT(GridLayoutGroup);

void GridLayoutGroup::Serialize(FieldIO& io) {
    LayoutGroup::Serialize(io);
    io("cellSize", _cellSize);
    io("spacing", _spacing);
    io("startAxis", _startAxis);
    io("constraint", _constraint);
    io("constraintCount", _constraintCount);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base class runs first, before the child list is counted. The vertical calculation does
    // not call it again and works with the same list.
    LayoutGroup::CalculateLayoutInputHorizontal();
    int n = static_cast<int>(rectChildren().size());
    int minColumns, preferredColumns;
    if (_constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = _constraintCount;
    } else if (_constraint == Constraint::FixedRowCount) {
        // Rounds up so a part-filled column counts: 7 children in 3 rows give ceil(2.332) = 3. The
        // 0.001 keeps a quotient a hair above a whole number from adding an empty column.
        minColumns = preferredColumns = static_cast<int>(std::ceil(n / static_cast<float>(_constraintCount) - 0.001f));
    } else {
        minColumns = 1;
        // The preferred shape is close to a square: 7 children ask for ceil(2.65) = 3 columns,
        // while one column is the least the group accepts.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    float pad = static_cast<float>(_padding.horizontal());
    // Each column is counted with a gap after it, and the one too many is taken off: 3 columns of
    // 100 with spacing 10 make 330 - 10 = 320, plus padding.
    SetLayoutInputForAxis(pad + (_cellSize.x + _spacing.x) * minColumns - _spacing.x,
                          pad + (_cellSize.x + _spacing.x) * preferredColumns - _spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = static_cast<int>(rectChildren().size());
    int rows;
    if (_constraint == Constraint::FixedColumnCount) {
        rows = static_cast<int>(std::ceil(n / static_cast<float>(_constraintCount) - 0.001f));
    } else if (_constraint == Constraint::FixedRowCount) {
        // A fixed row count reserves the height of all its rows, even when the children fill
        // fewer.
        rows = _constraintCount;
    } else {
        // This is the group's current width, so the horizontal passes must be finished or the rows
        // are counted for an old width.
        float width = rectTransform()->rect().width;
        // One spacing is added because the last column needs no gap: width 320 without padding,
        // cells of 100 and spacing 10 give 330.001 / 110, so 3 columns. The 0.001 absorbs rounding
        // when the cells fit exactly, and a group narrower than a cell still gets one column.
        int columns = std::max(1, static_cast<int>(std::floor((width - _padding.horizontal() + _spacing.x + 0.001f) /
                                                             (_cellSize.x + _spacing.x))));
        rows = static_cast<int>(std::ceil(n / static_cast<float>(columns)));
    }
    float minSpace = static_cast<float>(_padding.vertical()) + (_cellSize.y + _spacing.y) * rows - _spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = rectChildren();
    if (axis == 0) {
        // Sizes first; positions need both axes and are set in the vertical pass.
        for (RectTransform* c : children) {
            c->SetAnchors({0, 1}, {0, 1});
            c->SetSizeDelta(_cellSize);
        }
        return;
    }
    int n = static_cast<int>(children.size());
    Rect r = rectTransform()->rect();
    int cellsX, cellsY;
    if (_constraint == Constraint::FixedColumnCount) {
        cellsX = _constraintCount;
        cellsY = static_cast<int>(std::ceil(n / static_cast<float>(cellsX) - 0.001f));
    } else if (_constraint == Constraint::FixedRowCount) {
        cellsY = _constraintCount;
        cellsX = static_cast<int>(std::ceil(n / static_cast<float>(cellsY) - 0.001f));
    } else {
        cellsX = std::max(1, static_cast<int>(std::floor((r.width - _padding.horizontal() + _spacing.x + 0.001f) /
                                                        (_cellSize.x + _spacing.x))));
        cellsY = std::max(1, static_cast<int>(std::floor((r.height - _padding.vertical() + _spacing.y + 0.001f) /
                                                        (_cellSize.y + _spacing.y))));
    }
    // The number of cells filled along the start axis before the placement wraps to the next row
    // or column.
    int primary = _startAxis == Axis::Horizontal ? cellsX : cellsY;
    primary = std::max(1, primary);
    int actualX, actualY;
    if (_startAxis == Axis::Horizontal) {
        // Only the cells in use count for alignment: 2 children where 5 columns fit make a block 2
        // wide, which is then aligned as a whole.
        actualX = std::clamp(cellsX, 1, std::max(1, n));
        actualY = std::clamp(cellsY, 1, static_cast<int>(std::ceil(n / static_cast<float>(primary))));
    } else {
        actualY = std::clamp(cellsY, 1, std::max(1, n));
        actualX = std::clamp(cellsX, 1, static_cast<int>(std::ceil(n / static_cast<float>(primary))));
    }
    // A gap lies only between cells, so 3 columns of 100 with spacing 10 need 320. Padding is left
    // out of the size given to GetStartOffset.
    float requiredX = actualX * _cellSize.x + (actualX - 1) * _spacing.x;
    float requiredY = actualY * _cellSize.y + (actualY - 1) * _spacing.y;
    float startX = GetStartOffset(0, requiredX), startY = GetStartOffset(1, requiredY);
    // With 3 cells per line, child 5 lands in column 2, row 1 on a horizontal start axis, and in
    // column 1, row 2 on a vertical one.
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (_startAxis == Axis::Horizontal) {
            px = i % primary;
            py = i / primary;
        } else {
            px = i / primary;
            py = i % primary;
        }
        SetChildAlongAxis(children[static_cast<size_t>(i)], 0, startX + (_cellSize.x + _spacing.x) * px, _cellSize.x);
        SetChildAlongAxis(children[static_cast<size_t>(i)], 1, startY + (_cellSize.y + _spacing.y) * py, _cellSize.y);
    }
}

}  // namespace vb
