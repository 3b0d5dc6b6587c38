// An island's ground layers: the buildable and road cells carry their tiles, and the beach is the ring of
// sea cells next to the ground (its eight neighbours), whatever the ground's shape.
#include "content/scenes/MapScenes.h"
#include "content/templates/MapTemplates.h"
#include "data/ShippedContentFixture.h"
#include "data/save/PlayerPrefController.h"
#include "engine/world2d/TileLayer.h"
#include "support/EngineFixture.h"
#include "world/grid/GridBuildSystem.h"
#include "world/map/MapLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace game;

namespace {

class IslandGroundTest : public testsupport::NeedsShippedContent, public testsupport::EngineFixture {
protected:
    // The island's layers after its scene is built.
    GridBuildSystem* Build(const MapLayout& layout) {
        RegisterMapTemplates();
        PlayerPrefController::SetCurrentMap(layout.mapId);
        engine.RegisterScene("Island", [&layout] { BuildIslandWorld(layout); });
        engine.LoadScene("Island");
        return GridBuildSystem::Instance();
    }

    static engine::TileLayer* LayerNamed(GridBuildSystem& grid, const std::string& name) {
        engine::GameObject* found = grid.gameObject()->FindChild(name);
        return found != nullptr ? found->GetComponent<engine::TileLayer>() : nullptr;
    }

    // The beach worked out cell by cell: every neighbour of a ground cell that is not ground.
    static std::vector<engine::Vector2Int> ExpectedBeach(const MapLayout& layout) {
        std::set<engine::Vector2Int> ground, ring;
        for (const CellArea* area : {&layout.buildable, &layout.roads})
            for (const engine::Vector2Int cell : area->Cells())
                ground.insert(cell);
        for (const engine::Vector2Int cell : ground)
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (!ground.contains({cell.x + dx, cell.y + dy})) ring.insert({cell.x + dx, cell.y + dy});
        return {ring.begin(), ring.end()};
    }
};

engine::CellBounds BoxOf(const std::vector<engine::Vector2Int>& cells) {
    engine::Vector2Int lo = cells.front(), hi = lo;
    for (const engine::Vector2Int cell : cells) {
        lo = {std::min(lo.x, cell.x), std::min(lo.y, cell.y)};
        hi = {std::max(hi.x, cell.x), std::max(hi.y, cell.y)};
    }
    return {lo, {hi.x - lo.x + 1, hi.y - lo.y + 1}};
}

MapLayout Shaped(std::vector<CellRect> rects, std::vector<CellRect> roads,
                 std::vector<Vector2IntSerializable> except) {
    MapLayout layout;
    layout.mapId = 9;
    layout.buildable.rects = std::move(rects);
    layout.buildable.except = std::move(except);
    layout.roads.rects = std::move(roads);
    layout.anchors = {{1, 1}};
    layout.camera.start = {1, 1};
    return layout;
}

TEST_F(IslandGroundTest, TheBeachRingsTheGroundAndTheLayersCarryTheirCells) {
    const std::vector<MapLayout> layouts = {
        // A square.
        Shaped({{0, 0, 12, 12}}, {}, {}),
        // An L with a lake inside it, a road apart from it and ground at negative cells.
        Shaped({{-4, -3, 10, 4}, {-4, 1, 3, 9}}, {{8, 8, 2, 5}}, {{0, -1}, {1, -1}, {-3, 5}}),
        // Two patches so far apart that their box is mostly sea.
        Shaped({{0, 0, 2, 2}, {3000, 2500, 3, 1}}, {}, {}),
    };
    for (const MapLayout& layout : layouts) {
        SCOPED_TRACE(layout.buildable.rects.size());
        GridBuildSystem* grid = Build(layout);
        ASSERT_NE(grid, nullptr);
        engine::TileLayer* beach = LayerNamed(*grid, "Shore");
        ASSERT_NE(beach, nullptr) << "the shipped content draws the shore";
        const std::vector<engine::Vector2Int> expected = ExpectedBeach(layout);
        EXPECT_EQ(beach->TileCells(), expected);
        EXPECT_EQ(beach->cellBounds(), BoxOf(expected));

        engine::TileLayer* buildable = grid->buildableTileMap.Get();
        ASSERT_NE(buildable, nullptr);
        const std::vector<engine::Vector2Int> cells = layout.buildable.Cells();
        EXPECT_EQ(buildable->tileCount(), cells.size());
        EXPECT_EQ(buildable->cellBounds(), BoxOf(cells));
        for (const engine::Vector2Int cell : cells)
            ASSERT_EQ(buildable->GetTile(cell), grid->buildableTileBase) << cell.x << "," << cell.y;
        EXPECT_EQ(grid->roadTileMap.Get()->tileCount(), layout.roads.Cells().size());
    }
}

} // namespace
