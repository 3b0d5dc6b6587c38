// Grid layout: how many cells fit per row or column, then each child's cell from its index.
#include "engine/ui/layout/GridLayoutGroup.h"

#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/UiMath.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {
// Arranges the children of rectChildren_ in equal cells. The two input steps report the grid's
// size from a column or row count, and SetCells then turns each child's index into a column, a row
// and a position. The vertical input reads the current width when the constraint is flexible, so
// the width has to be settled before it runs.
int CeilDiv(int a, int b) {
    return b <= 0 ? a : (a + b - 1) / b;
}
// The gap is added to the space because the last cell needs none after it: 320 of space with cells
// of 100 and gaps of 10 gives 330 / 110 = 3. The result is at least 1, even when a single cell is
// too big.
int FitCount(float space, float cell, float gap) {
    if (cell + gap <= 0) return INT_MAX;
    // The small allowance keeps an exactly fitting cell from being lost to rounding.
    return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
}
} // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(rectChildren_.size());
    int minColumns = 1, preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = Count();
    } else if (constraint == Constraint::FixedRowCount) {
        // Rounds up so that a partly filled column counts: 7 children in 3 rows need 3 columns.
        minColumns = preferredColumns = CeilDiv(n, Count());
    } else {
        // Aims at a roughly square grid: 10 children prefer 4 columns, while the minimum stays at
        // 1.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    // Each column is counted with a gap, then the one after the last is taken off: 3 columns of
    // 100 with gaps of 10 make 330 - 10 = 320, plus padding.
    SetLayoutInputForAxis(padding->horizontal() + (cellSize->x + spacing->x) * minColumns - spacing->x,
                          padding->horizontal() + (cellSize->x + spacing->x) * preferredColumns - spacing->x,
                          -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(rectChildren_.size());
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(n, Count());
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = Count();
    } else {
        const float width = rectTransform().rect().width;
        const int columns = FitCount(width - padding->horizontal(), cellSize->x, spacing->x);
        minRows = CeilDiv(n, columns);
    }
    const float h = padding->vertical() + (cellSize->y + spacing->y) * minRows - spacing->y;
    SetLayoutInputForAxis(h, h, -1, 1);
}

// Both steps place the cells completely: the horizontal one so that the cells' contents lay out at the
// right width in the same pass, the vertical one again in case a fitter changed the grid's height.
void GridLayoutGroup::SetLayoutHorizontal() {
    SetCells();
}
void GridLayoutGroup::SetLayoutVertical() {
    SetCells();
}

void GridLayoutGroup::SetCells() {
    const int n = static_cast<int>(rectChildren_.size());
    const Vector2 size = rectTransform().rect().size();
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = Count();
        if (n > cellsX) cellsY = CeilDiv(n, cellsX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = Count();
        if (n > cellsY) cellsX = CeilDiv(n, cellsY);
    } else {
        cellsX = FitCount(size.x - padding->horizontal(), cellSize->x, spacing->x);
        cellsY = FitCount(size.y - padding->vertical(), cellSize->y, spacing->y);
    }
    // Relies on the order of Corner: odd values are the right corners, and values from 2 up are
    // the lower ones.
    const int cornerX = static_cast<int>(startCorner.get()) % 2;
    const int cornerY = static_cast<int>(startCorner.get()) / 2;
    int perMainAxis = 0, actualX = 0, actualY = 0;
    // Keeps the upper bound of the clamps at 1 or more when there are no children.
    const int atLeastOne = std::max(1, n);
    if (startAxis == Axis::Horizontal) {
        perMainAxis = cellsX;
        // Only occupied cells count towards the block that gets aligned: with room for 5 columns
        // and 3 children, actualX is 3.
        actualX = std::clamp(cellsX, 1, atLeastOne);
        actualY = std::clamp(cellsY, 1, std::max(1, CeilDiv(n, perMainAxis)));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, atLeastOne);
        actualX = std::clamp(cellsX, 1, std::max(1, CeilDiv(n, perMainAxis)));
    }
    const Vector2 required{actualX * cellSize->x + (actualX - 1) * spacing->x,
                           actualY * cellSize->y + (actualY - 1) * spacing->y};
    const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int x = 0, y = 0;
        if (startAxis == Axis::Horizontal) {
            // With 3 cells per row, child 4 lands in column 1 of row 1, both counted from zero.
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Mirrors the column for a right-hand corner: of 3 columns, 0 becomes 2 and 2 becomes 0.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        RectTransform& child = *rectChildren_[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize->x + spacing->x) * static_cast<float>(x), cellSize->x,
                          1);
        SetChildAlongAxis(child, 1, start.y + (cellSize->y + spacing->y) * static_cast<float>(y), cellSize->y,
                          1);
    }
}

} // namespace engine
