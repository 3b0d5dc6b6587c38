// Lays its children out in a grid of equal cells: cell size, spacing, start corner and axis, constraint.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace engine {

class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Watched<Corner> startCorner{this, Corner::UpperLeft};
    Watched<Axis> startAxis{this, Axis::Horizontal}; // fills rows first
    Watched<Vector2> cellSize{this, {100, 100}};
    Watched<Vector2> spacing{this, {0, 0}};
    Watched<Constraint> constraint{this, Constraint::Flexible};
    Watched<int> constraintCount{this, 2}; // columns or rows; values below 1 count as 1

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void SetCells();
    int Count() const { return constraintCount < 1 ? 1 : constraintCount; }
};

} // namespace engine
