// The build grid: its tile table, extent, placeability, occupancy, move preview and conversions.
#include "MapGridFixture.h"

#include "engine/scene/Screen.h"
#include "engine/world2d/Camera.h"
#include "world/grid/TileMapExtension.h"

using engine::Vector2Int;
using game::GridBound;
using game::GridBuildSystem;
using game::TileType;

namespace {

using Cells = std::vector<Vector2Int>;

class GridBuildSystemTest : public worldtest::MapGridFixture {};

TEST_F(GridBuildSystemTest, TheTileTableIsBuiltWhenTheInstanceRegisters) {
    LoadMap(Rect(0, 0, 2, 2));
    EXPECT_EQ(GridBuildSystem::Instance(), build);
    EXPECT_EQ(GridBuildSystem::TileBase(TileType::None), nullptr);
    EXPECT_EQ(GridBuildSystem::TileBase(TileType::Buildable), buildable);
    EXPECT_EQ(GridBuildSystem::TileBase(TileType::Placeable), green);
    EXPECT_EQ(GridBuildSystem::TileBase(TileType::Unplaceable), red);
    // The number itself is pinned, so reordering the enum or inserting a value before this one
    // fails here.
    EXPECT_EQ(static_cast<int32_t>(TileType::Unplaceable), 3);
}

TEST_F(GridBuildSystemTest, TheExtentIsTheBuildLayersCompressedBounds) {
    LoadMap(Rect(-3, 2, 4, 3));
    EXPECT_EQ(build->extent(), GridBound({-3, 2}, {4, 3}));
    EXPECT_EQ(build->offsetMapX(), -3);
    EXPECT_EQ(build->offsetMapY(), 2);
    // A tile set and removed again leaves the layer's bounds grown; InitMap compresses them first.
    buildLayer->SetTile({-40, 40}, buildable);
    buildLayer->ClearTile({-40, 40});
    // The box now spans x -40 to 0 and y 2 to 40, which is 41 by 39 cells; clearing the tile did
    // not shrink it.
    EXPECT_EQ(buildLayer->cellBounds().size, (Vector2Int{41, 39}));
    build->InitMap();
    EXPECT_EQ(build->extent(), GridBound({-3, 2}, {4, 3}));
}

TEST_F(GridBuildSystemTest, PlaceableMeansBuildableTileInTheExtentAndNobodyOnIt) {
    LoadMap(Rect(0, 0, 4, 4));
    // The tile is swapped after LoadMap and InitMap is not run again, so the check has to see the
    // layer's present tile.
    buildLayer->SetTile({3, 3}, road); // inside the extent, but not the buildable tile
    EXPECT_TRUE(build->IsTilePlaceable({1, 1}));
    EXPECT_FALSE(build->IsTilePlaceable({3, 3}));
    EXPECT_FALSE(build->IsTilePlaceable({4, 0}));  // outside
    EXPECT_FALSE(build->IsTilePlaceable({-1, 0})); // outside
    // Any object at all makes the cell unplaceable.
    auto* anything = engine::GameObject::Create("anything");
    build->SubscribeOccupiedTiles(GridBound({1, 1}, {1, 1}), anything);
    EXPECT_FALSE(build->IsTilePlaceable({1, 1}));
    // The same rectangle and the same object are passed as when subscribing, which undoes exactly
    // that entry.
    build->UnsubscribeOccupiedTiles(GridBound({1, 1}, {1, 1}), anything);
    EXPECT_TRUE(build->IsTilePlaceable({1, 1}));
    EXPECT_TRUE(build->CanTakeArea(GridBound({0, 0}, {3, 3})));
    // This area covers (2, 2), (2, 3), (3, 2) and (3, 3); the road on (3, 3) alone refuses all of
    // it. The 3 x 3 area above ends at (2, 2) and so misses the road.
    EXPECT_FALSE(build->CanTakeArea(GridBound({2, 2}, {2, 2})));
}

TEST_F(GridBuildSystemTest, OutsideTheExtentThereIsNoSet) {
    LoadMap(Rect(0, 0, 3, 3));
    auto* house = engine::GameObject::Create("b_house");
    // A footprint hanging partly outside: the outside cells are skipped.
    build->SubscribeOccupiedTiles(GridBound({2, 2}, {2, 2}), house);
    const game::SceneObjectSet* objects = nullptr;
    ASSERT_TRUE(build->TryGetObjectsAtTile({2, 2}, objects));
    EXPECT_TRUE(objects->Contains(house));
    // The pointer still holds the set of (2, 2) from the call before, so the null check below
    // shows that a failed lookup resets it instead of leaving the old set in place.
    EXPECT_FALSE(build->TryGetObjectsAtTile({3, 2}, objects));
    EXPECT_EQ(objects, nullptr);
    const game::SceneObjectSet& outside = build->GetAllObjectAtTile({3, 3});
    EXPECT_TRUE(outside.empty());
    EXPECT_EQ(&outside, &build->GetAllObjectAtTile({-7, 100})); // the one shared empty set
    ASSERT_TRUE(build->TryGetObjectsAtTile({2, 2}, objects));
    // The reference and the pointer name the same set, so a holder of either sees later changes to
    // the cell.
    EXPECT_EQ(&build->GetAllObjectAtTile({2, 2}), objects); // the live set
}

TEST_F(GridBuildSystemTest, MovePreviewDrawsGreenAndRedAndReportsAllGreen) {
    LoadMap(Rect(0, 0, 3, 3));
    std::vector<bool> reports;
    // The callback writes into a local by reference, so reports has to outlive the drawing calls
    // below. Each DrawMoveTiles call adds one entry, in call order.
    build->onDrawMoveTiles.Subscribe([&](bool allGreen) { reports.push_back(allGreen); });
    // This tile lies outside the area drawn next. The exact cell list after the first drawing
    // shows that each drawing begins by removing the earlier preview.
    previewLayer->SetTile({-5, -5}, green); // left over from an earlier drawing

    build->DrawMoveTiles(GridBound({0, 0}, {2, 2}), false);
    EXPECT_EQ(previewLayer->TileCells(), (Cells{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    for (const Vector2Int cell : Rect(0, 0, 2, 2))
        EXPECT_EQ(previewLayer->GetTile(cell), green);

    // Hanging over the edge: the outside cells are red.
    build->DrawMoveTiles(GridBound({2, 1}, {2, 2}), false);
    // The footprint covers x 2 to 3 and y 1 to 2, while the map ends at x 2: two cells are green
    // and two red, and a single red cell already makes the report false.
    EXPECT_EQ(previewLayer->GetTile({2, 1}), green);
    EXPECT_EQ(previewLayer->GetTile({2, 2}), green);
    EXPECT_EQ(previewLayer->GetTile({3, 1}), red);
    EXPECT_EQ(previewLayer->GetTile({3, 2}), red);

    // These are the cells that came out green in the first call; with true as the second argument
    // they are all red although nothing else about them changed.
    build->DrawMoveTiles(GridBound({0, 0}, {2, 2}), true);
    for (const Vector2Int cell : Rect(0, 0, 2, 2))
        EXPECT_EQ(previewLayer->GetTile(cell), red);
    // Checked before ClearArea, so the three entries belong to the three drawings alone.
    EXPECT_EQ(reports, (std::vector<bool>{true, false, false}));

    build->ClearArea();
    EXPECT_EQ(previewLayer->tileCount(), 0u);
}

TEST_F(GridBuildSystemTest, CellWorldAndScreenConversions) {
    // The grid stands away from zero, so a conversion that forgets its origin fails. Cell (1, 0)
    // lies 0.5 to the right of that origin and 0.25 above it, at the same z.
    LoadMap(Rect(0, 0, 3, 3), {10, 20, 3});
    EXPECT_EQ(build->CellToWorld({1, 0}), (engine::Vector3{10.5f, 20.25f, 3}));
    EXPECT_EQ(game::TileMapExtension::CellToWorld(*grid, {1, 0}), build->CellToWorld({1, 0}));
    // The shift of -40 in z shows that depth does not affect the cell. Starting from the cell's
    // centre keeps rounding away from its edges.
    EXPECT_EQ(build->WorldToCell(grid->GetCellCenterWorld({2, 1}) + engine::Vector3{0, 0, -40}),
              (Vector2Int{2, 1}));

    // On an 800 x 600 screen the centre is (400, 300). The camera is put 10 in front of the centre
    // of cell (2, 1), and the screen point below carries z 10, so it lands back on the grid's
    // plane at that cell.
    engine::Screen::SetSize(800, 600);
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().localPosition = grid->GetCellCenterWorld({2, 1}) + engine::Vector3{0, 0, -10};
    // The camera is added only after the map has loaded, so MainCamera() must find it at the call
    // and not depend on one present at load.
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    EXPECT_EQ(build->MainCamera(), camera);
    // The screen's centre shows the camera's position.
    EXPECT_EQ(build->ScreenToCell({400, 300, 10}), (Vector2Int{2, 1}));
}

TEST_F(GridBuildSystemTest, TileMapExtensionReadsAndWritesTiles) {
    // The map is one cell, so (5, 5) lies outside its extent: these helpers work on the layer
    // directly and are not limited by the build grid.
    LoadMap(Rect(0, 0, 1, 1));
    game::TileMapExtension::SetTile(*buildLayer, {5, 5}, road);
    EXPECT_EQ(game::TileMapExtension::GetTile(*buildLayer, {5, 5}), road);
    EXPECT_EQ(game::TileMapExtension::GetTile(*buildLayer, {6, 5}), nullptr);
}

TEST(GridCenterCellsTest, TheInteriorOfAFootprint) {
    // Every cell of a 2 x 2 block lies on its border, so nothing is left. A side needs at least
    // three cells to have an interior.
    EXPECT_TRUE(GridBuildSystem::GetCenterCells(GridBound({0, 0}, {2, 2}).AllPositionsWithin()).empty());
    EXPECT_EQ(GridBuildSystem::GetCenterCells(GridBound({4, 4}, {3, 3}).AllPositionsWithin()),
              (Cells{{5, 5}}));
    // Of x 0 to 3 and y 0 to 2, only x 1 and 2 with y 1 lie strictly between the edges.
    EXPECT_EQ(GridBuildSystem::GetCenterCells(GridBound({0, 0}, {4, 3}).AllPositionsWithin()),
              (Cells{{1, 1}, {2, 1}}));
    // The list's own order is kept.
    EXPECT_EQ(GridBuildSystem::GetCenterCells({{0, 0}, {2, 2}, {1, 1}, {3, 3}, {2, 1}, {1, 2}}),
              (Cells{{2, 2}, {1, 1}, {2, 1}, {1, 2}}));
    // An empty footprint has no interior.
    EXPECT_TRUE(GridBuildSystem::GetCenterCells({}).empty());
    // A lone cell is its own border on every side.
    EXPECT_TRUE(GridBuildSystem::GetCenterCells({{3, 3}}).empty());
}

} // namespace
