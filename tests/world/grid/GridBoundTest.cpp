// The cell rectangle's lists and their orders, and its conversions from and to the engine's cell box.
#include "world/grid/GridBound.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Vector2Int;
using game::GridBound;

namespace {

using Cells = std::vector<Vector2Int>;

// The size counts cells and the far edge is left out: size (2, 3) from (2, -1) gives x 2 to 3 and
// y -1 to 1. The vectors are compared element by element, so a change of order fails too.
TEST(GridBoundTest, AllPositionsWithinRunsXOuterYInner) {
    EXPECT_EQ(GridBound({2, -1}, {2, 3}).AllPositionsWithin(),
              (Cells{{2, -1}, {2, 0}, {2, 1}, {3, -1}, {3, 0}, {3, 1}}));
    EXPECT_EQ(GridBound({0, 0}, {1, 1}).AllPositionsWithin(), (Cells{{0, 0}}));
    // A side of zero or below in either axis empties the list, even when the other side is
    // positive.
    for (const Vector2Int size : {Vector2Int{0, 3}, Vector2Int{3, 0}, Vector2Int{-1, 2}, Vector2Int{2, -5}})
        EXPECT_TRUE(GridBound({4, 4}, size).AllPositionsWithin().empty()) << size.x << "," << size.y;
}

// In the 2 x 3 case, rows 7 to 9 each pair x 4 with x 7, then columns 5 and 6 each pair y 6 with y
// 10.
TEST(GridBoundTest, AllPositionNextToGivesTheSidePairsAlongYThenX) {
    EXPECT_EQ(GridBound({0, 0}, {1, 1}).AllPositionNextTo(), (Cells{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}));
    // A 2 x 3 footprint at (5, 7): 2 (2 + 3) = 10 cells, corners left out.
    EXPECT_EQ(GridBound({5, 7}, {2, 3}).AllPositionNextTo(),
              (Cells{{4, 7}, {7, 7}, {4, 8}, {7, 8}, {4, 9}, {7, 9}, {5, 6}, {5, 10}, {6, 6}, {6, 10}}));
    // With no rows and no columns there is nothing to run along, so no neighbour appears.
    EXPECT_TRUE(GridBound({0, 0}, {0, 0}).AllPositionNextTo().empty());
}

TEST(GridBoundTest, EachReadBuildsANewList) {
    const GridBound bound({0, 0}, {2, 2});
    Cells first = bound.AllPositionsWithin();
    first.clear();
    EXPECT_EQ(bound.AllPositionsWithin().size(), 4u);
}

TEST(GridBoundTest, ConvertsFromAndToTheEngineCellBox) {
    const engine::CellBounds box{{-3, 4}, {5, 6}};
    const GridBound bound(box);
    EXPECT_EQ(bound.position, (Vector2Int{-3, 4}));
    EXPECT_EQ(bound.size, (Vector2Int{5, 6}));
    EXPECT_EQ(bound.ToCellBounds(), box);
}

TEST(GridBoundTest, ContainsItsCellsOnly) {
    const GridBound bound({1, 1}, {2, 3});
    for (const Vector2Int cell : bound.AllPositionsWithin())
        EXPECT_TRUE(bound.Contains(cell));
    // These cells touch the rectangle on all four sides, so an edge test off by one fails here.
    for (const Vector2Int cell : bound.AllPositionNextTo())
        EXPECT_FALSE(bound.Contains(cell));
    // With width 0 not even the rectangle's own position is inside.
    EXPECT_FALSE(GridBound({0, 0}, {0, 4}).Contains({0, 0}));
}

} // namespace
