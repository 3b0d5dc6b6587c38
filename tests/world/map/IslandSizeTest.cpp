// The build and walkable grids are sized from the build layer's box: a box beyond what an island may take
// leaves both empty with an error instead of allocating it, and objects placed on it take no cells.
#include "MapGridFixture.h"

using engine::Vector2Int;
using game::GridBound;

namespace {

class IslandSize : public worldtest::MapGridFixture {};

TEST_F(IslandSize, AFarCellLeavesBothGridsEmptyWithAnError) {
    for (const Vector2Int far :
         {Vector2Int{30000, 30000}, Vector2Int{2000000000, 0}, Vector2Int{2147483647, -2147483648}}) {
        std::vector<Vector2Int> cells = Rect(0, 0, 4, 4);
        cells.push_back(far);
        log.Clear();
        LoadMap(cells);
        EXPECT_TRUE(build->extent().IsEmpty()) << far.x;
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "beyond what an island may take"), 1) << far.x;
        EXPECT_FALSE(paths->IsTileMoveable({1, 1}));
        // Occupying cells of the refused grid takes none and writes nothing.
        auto* anything = engine::GameObject::Create("anything");
        build->SubscribeOccupiedTiles(GridBound({0, 0}, {2, 2}), anything);
        EXPECT_TRUE(build->GetAllObjectAtTile({0, 0}).empty());
    }
}

TEST_F(IslandSize, TheWalkableGridRefusesAnExtentBeyondTheLimitItself) {
    LoadMap(Rect(0, 0, 2, 2));
    log.Clear();
    paths->InitMap(GridBound({0, 0}, {100000, 100000}), {{1, 1}});
    EXPECT_FALSE(paths->IsTileMoveable({1, 1}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "beyond what an island may take"), 1);
}

} // namespace
