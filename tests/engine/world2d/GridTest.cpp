// The isometric grid's conversions and tile layers' tiles and bounds.
#include "engine/world2d/Grid.h"
#include "engine/world2d/TileLayer.h"
#include "support/EngineFixture.h"

#include <limits>
#include <map>
#include <random>
#include <vector>

using namespace engine;

namespace {

// Converts between cells and world points on a diamond grid, and stores tiles in layers that keep
// track of their bounds. With the default cell size, the bottom corner of cell (x, y) lies at the
// grid's origin plus ((x - y) / 2, (x + y) / 4), and its centre 0.25 higher. A layer hangs under a
// grid's object and converts through that grid. The storage tests compare a layer with something
// simpler, either another layer filled cell by cell or a plain map, so bounds, order and content
// must agree with it.
class GridTest : public testsupport::EngineFixture {
protected:
    Grid* MakeGrid(Vector3 origin) {
        auto* go = GameObject::Create("grid");
        go->transform().localPosition = origin;
        return go->AddComponent<Grid>();
    }
};

// Negative cells matter most: the centre of cell -1 lies at -0.5 along its axis, which has to be
// rounded down to -1, while cutting off the fraction would give 0. The second origin adds an
// offset that is not a whole number of cells.
TEST_F(GridTest, CellCentresMapBackToTheirCells) {
    for (const Vector3 origin : {Vector3{0, 0, 0}, Vector3{-3.25f, 7.5f, 2}}) {
        Grid* grid = MakeGrid(origin);
        for (int x = -25; x < 25; ++x) {
            for (int y = -25; y < 25; ++y) {
                const Vector2Int cell{x, y};
                ASSERT_EQ(grid->WorldToCell(grid->GetCellCenterWorld(cell)), cell) << x << "," << y;
            }
        }
    }
}

TEST_F(GridTest, DiamondGeometry) {
    Grid* grid = MakeGrid({10, 20, 3});
    struct Case {
        Vector2Int cell;
        Vector3 bottom;
    };
    // For cell (-2, 3) the offset is (-5 / 2, 1 / 4), which from (10, 20) gives (7.5, 20.25). The
    // depth is the grid's own.
    const std::vector<Case> cases{{{0, 0}, {10, 20, 3}},
                                  {{1, 0}, {10.5f, 20.25f, 3}},
                                  {{0, 1}, {9.5f, 20.25f, 3}},
                                  {{-2, 3}, {7.5f, 20.25f, 3}}};
    for (const Case& c : cases) {
        EXPECT_EQ(grid->CellToWorld(c.cell), c.bottom);
        EXPECT_EQ(grid->GetCellCenterWorld(c.cell), (c.bottom + Vector3{0, 0.25f, 0}));
    }
    // Points just inside each vertex of the diamond of cell (0, 0), whatever their depth.
    struct Point {
        Vector3 p;
        Vector2Int cell;
    };
    // Pairs of points 0.02 apart lie on either side of each corner. For (10.51, 20.25) the offset
    // is (0.51, 0.25); across + 2 * up is 1.01 and 2 * up - across is -0.01, which round down to
    // cell (1, -1).
    const std::vector<Point> points{
        {{10, 20.01f, -50}, {0, 0}},    {{10, 19.99f, 0}, {-1, -1}},   {{10.49f, 20.25f, 0}, {0, 0}},
        {{10.51f, 20.25f, 0}, {1, -1}}, {{10, 20.49f, 0}, {0, 0}},     {{10, 20.51f, 0}, {1, 1}},
        {{9.51f, 20.25f, 0}, {0, 0}},   {{9.49f, 20.25f, 0}, {-1, 1}},
    };
    for (const Point& q : points)
        EXPECT_EQ(grid->WorldToCell(q.p), q.cell) << q.p.x << "," << q.p.y;
    // Lower on the screen is nearer: cells with larger x + y lie higher.
    EXPECT_LT(grid->CellToWorld({0, 0}).y, grid->CellToWorld({1, 1}).y);
}

TEST_F(GridTest, FarAwayAndDegenerateInputsStaySafe) {
    Grid* grid = MakeGrid({});
    // Converting a float beyond the integer range is undefined in C++, so the value has to be
    // limited before the conversion; here it ends at the largest integer.
    const Vector2Int far = grid->WorldToCell({1e30f, 1e30f, 0});
    EXPECT_EQ(far.x, std::numeric_limits<int32_t>::max());
    // A cell without width or height would mean dividing by zero; the answer is cell (0, 0)
    // instead.
    grid->cellSize = {0, 0, 1};
    EXPECT_EQ(grid->WorldToCell({3, 3, 0}), (Vector2Int{0, 0}));
}

TEST_F(GridTest, TileLayerTilesAndBounds) {
    Grid* grid = MakeGrid({1, 1, 0});
    auto* layer = GameObject::Create("layer", grid->gameObject())->AddComponent<TileLayer>();
    const TilePtr grass = std::make_shared<Tile>(Tile{"grass", nullptr, Color::white()});
    // Same content as the grass but a separate object, so the comparison below can tell identity
    // from equality.
    const TilePtr sameLooking = std::make_shared<Tile>(Tile{"grass", nullptr, Color::white()});

    EXPECT_TRUE(layer->cellBounds().IsEmpty());
    layer->SetTile({2, 3}, grass);
    layer->SetTile({-1, 5}, sameLooking);
    EXPECT_EQ(layer->GetTile({2, 3}), grass);
    EXPECT_NE(layer->GetTile({-1, 5}), grass) << "tiles compare by identity";
    EXPECT_EQ(layer->GetTile({0, 0}), nullptr);
    // Bounds hold the lowest cell and a size: x runs from -1 to 2 and y from 3 to 5, hence 4 by 3.
    EXPECT_EQ(layer->cellBounds(), (CellBounds{{-1, 3}, {4, 3}}));

    layer->ClearTile({-1, 5});
    EXPECT_EQ(layer->cellBounds(), (CellBounds{{-1, 3}, {4, 3}})) << "bounds shrink only when compressed";
    layer->CompressBounds();
    EXPECT_EQ(layer->cellBounds(), (CellBounds{{2, 3}, {1, 1}}));
    layer->SetTile({4, 1}, grass);
    // Setting no tile on an empty cell must not be counted as a tile.
    layer->SetTile({3, 2}, nullptr);
    EXPECT_EQ(layer->tileCount(), 2u);
    EXPECT_EQ(layer->TileCells(), (std::vector<Vector2Int>{{2, 3}, {4, 1}}));
    layer->ClearAllTiles();
    EXPECT_EQ(layer->tileCount(), 0u);
    EXPECT_TRUE(layer->cellBounds().IsEmpty());
    layer->CompressBounds();
    EXPECT_EQ(layer->cellBounds(), CellBounds{});

    EXPECT_EQ(layer->CellToWorld({1, 0}), grid->CellToWorld({1, 0}));
    EXPECT_EQ(layer->WorldToCell(grid->GetCellCenterWorld({-4, 2})), (Vector2Int{-4, 2}));
}

// The bulk call may take shortcuts, but after each step its bounds, cells and tiles must equal
// those of single calls. The plays include an empty list of cells, and removal of a cell that
// never held a tile.
TEST_F(GridTest, SettingManyCellsAtOnceIsSettingEachInTurn) {
    Grid* grid = MakeGrid({});
    const TilePtr grass = std::make_shared<Tile>(Tile{"grass", nullptr, Color::white()});
    const TilePtr sand = std::make_shared<Tile>(Tile{"sand", nullptr, Color::white()});
    struct Step {
        std::vector<Vector2Int> cells;
        TilePtr tile;
    };
    // Into an empty layer, over tiles already there, inside and past the bounds, and removing.
    const std::vector<std::vector<Step>> plays = {
        {{{{3, 4}, {-2, 7}, {5, -1}}, grass}},
        {{{{0, 0}, {1, 1}}, grass}, {{{1, 1}, {2, 0}}, sand}, {{{0, 1}}, sand}},
        {{{{0, 0}, {9, 9}}, grass}, {{{-3, 12}, {4, 4}}, sand}, {{{9, 9}, {7, 7}}, nullptr}},
        {{{}, grass}, {{{6, 6}}, grass}, {{}, nullptr}},
    };
    for (std::size_t i = 0; i < plays.size(); ++i) {
        SCOPED_TRACE(i);
        // Both layers are new for each play, so bounds grown in one play cannot hide a difference
        // in the next.
        auto* oneByOne = GameObject::Create("one", grid->gameObject())->AddComponent<TileLayer>();
        auto* atOnce = GameObject::Create("all", grid->gameObject())->AddComponent<TileLayer>();
        for (const Step& step : plays[i]) {
            for (const Vector2Int cell : step.cells)
                oneByOne->SetTile(cell, step.tile);
            atOnce->SetTiles(step.cells, step.tile);
            EXPECT_EQ(atOnce->cellBounds(), oneByOne->cellBounds());
            ASSERT_EQ(atOnce->TileCells(), oneByOne->TileCells());
            for (const Vector2Int cell : oneByOne->TileCells())
                EXPECT_EQ(atOnce->GetTile(cell), oneByOne->GetTile(cell));
        }
    }
}

TEST_F(GridTest, ManyTilesSetAndClearedInAnyOrderKeepTheirCells) {
    Grid* grid = MakeGrid({});
    auto* layer = GameObject::Create("layer", grid->gameObject())->AddComponent<TileLayer>();
    std::vector<TilePtr> kinds;
    for (const char* name : {"a", "b", "c"})
        kinds.push_back(std::make_shared<Tile>(Tile{name, nullptr, Color::white()}));
    // A crowded patch (cells that collide and are removed among each other) and far cells at the ends of
    // the range, checked against a plain map after every change.
    std::map<Vector2Int, TilePtr> expected;
    // The fixed seed repeats the same sequence of changes on each run with the same library, so a
    // failure can be reproduced.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> near(-20, 20), kind(0, 3);
    const int far = std::numeric_limits<int>::max();
    for (int step = 0; step < 6000; ++step) {
        Vector2Int cell{near(rng), near(rng)};
        // Even steps use the largest integer and odd ones the smallest, written as -far - 1
        // because negating the smallest value would overflow.
        if (step % 97 == 0) cell = {step % 2 == 0 ? far : -far - 1, near(rng)};
        const int k = kind(rng);
        // A draw of 3 means removal, so about a quarter of the steps clear a cell, whether or not
        // it holds a tile.
        const TilePtr tile = k == 3 ? nullptr : kinds[static_cast<std::size_t>(k)];
        layer->SetTile(cell, tile);
        if (tile == nullptr)
            expected.erase(cell);
        else
            expected[cell] = tile;
        if (step % 500 == 0) layer->ClearTile({far, 0});
        if (step % 500 == 0) expected.erase({far, 0});
    }
    ASSERT_EQ(layer->tileCount(), expected.size());
    std::vector<Vector2Int> cells;
    // The map walks its cells in sorted order, and TileCells must return that same order however
    // the tiles were added.
    for (const auto& [cell, tile] : expected) {
        cells.push_back(cell);
        ASSERT_EQ(layer->GetTile(cell), tile) << cell.x << "," << cell.y;
        ASSERT_TRUE(layer->HasTile(cell));
    }
    EXPECT_EQ(layer->TileCells(), cells);
    // Goes one cell beyond the patch on each side, where nothing was ever set, to find tiles that
    // appear under a wrong cell.
    for (int x = -21; x <= 21; ++x)
        for (int y = -21; y <= 21; ++y)
            EXPECT_EQ(layer->HasTile({x, y}), expected.contains({x, y})) << x << "," << y;
    // Removes the tiles one by one rather than with ClearAllTiles, so each must still be found
    // while its neighbours disappear.
    for (const Vector2Int cell : cells)
        layer->ClearTile(cell);
    EXPECT_EQ(layer->tileCount(), 0u);
    EXPECT_TRUE(layer->TileCells().empty());
}

// A layer with no grid above it still converts, using a default grid at the world's origin: (1, 1)
// gives (0, 2 / 4).
TEST_F(GridTest, LayerWithoutGridLogsAndUsesTheDefaultGrid) {
    auto* layer = GameObject::Create("orphan")->AddComponent<TileLayer>();
    EXPECT_EQ(layer->CellToWorld({1, 1}), (Vector3{0, 0.5f, 0}));
    EXPECT_TRUE(log.Contains("has no grid"));
}

// Positions run through y first within each x. A size of zero or less in either direction gives no
// positions.
TEST(CellBoundsTest, AllPositionsWithinOrder) {
    EXPECT_EQ((CellBounds{{0, 0}, {2, 2}}).AllPositionsWithin(),
              (std::vector<Vector2Int>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    EXPECT_TRUE((CellBounds{{0, 0}, {0, 3}}).AllPositionsWithin().empty());
    EXPECT_TRUE((CellBounds{{0, 0}, {2, -1}}).AllPositionsWithin().empty());
}

} // namespace
