/*
 * Declares the grid's settings and maps the layout passes onto its code. The two calculation
 * methods report the space wanted, while both set methods share SetCellsAlongAxis, told apart by
 * the axis number. On each axis the calculation comes before the set pass, and the horizontal axis
 * before the vertical.
 */
#pragma once
#include "engine/core/EnumNames.h"
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace vb {

// Places children in cells of one size, row by row (or column by column) from the upper-left corner;
// as many columns as fit unless the constraint fixes the column or row count.
class GridLayoutGroup : public LayoutGroup {
public:
    // The direction filled first: Horizontal completes a row before starting the next, Vertical
    // completes a column.
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    void Serialize(FieldIO& io) override;

    Vector2 cellSize() const { return _cellSize; }
    // Like the other setters this only stores the value; children move when the layout passes next
    // run.
    void SetCellSize(Vector2 s) { _cellSize = s; }
    Vector2 spacing() const { return _spacing; }
    void SetSpacing(Vector2 s) { _spacing = s; }
    Axis startAxis() const { return _startAxis; }
    void SetStartAxis(Axis a) { _startAxis = a; }
    Constraint constraint() const { return _constraint; }
    void SetConstraint(Constraint c) { _constraint = c; }
    int constraintCount() const { return _constraintCount; }
    // Counts below 1 become 1, because the layout divides the number of children by this value.
    void SetConstraintCount(int n) { _constraintCount = n < 1 ? 1 : n; }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

private:
    void SetCellsAlongAxis(int axis);

    Vector2 _cellSize{100, 100};
    Vector2 _spacing{0, 0};
    Axis _startAxis = Axis::Horizontal;
    Constraint _constraint = Constraint::Flexible;
    // Read only under the two fixed constraints; Flexible ignores it.
    int _constraintCount = 2;
};

VB_ENUM_NAMES(GridLayoutGroup::Axis, {GridLayoutGroup::Axis::Horizontal, "Horizontal"},
              {GridLayoutGroup::Axis::Vertical, "Vertical"})
VB_ENUM_NAMES(GridLayoutGroup::Constraint, {GridLayoutGroup::Constraint::Flexible, "Flexible"},
              {GridLayoutGroup::Constraint::FixedColumnCount, "FixedColumnCount"},
              {GridLayoutGroup::Constraint::FixedRowCount, "FixedRowCount"})

}  // namespace vb
