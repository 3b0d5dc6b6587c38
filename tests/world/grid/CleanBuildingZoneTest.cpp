// Packing the movable objects of locked zones into the free columns, and refusing a region that is not.
#include "MapGridFixture.h"

#include "objects/moveable/CleanBuildingZone.h"
#include "objects/moveable/MoveableObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Vector2Int;
using game::CleanBuildingZone;

namespace {

// Checks how map objects are packed into columns and moved there as a group. The packing is first
// tested as a pure calculation from sizes to cells; then crates are placed on a loaded map, handed
// to the cleaner, and their origin cells, the grid's records and their saves are compared. This
// crate notes its position at each save, so a test can tell one save from none. It keeps the
// inherited obstacle methods, unlike a crate that stays off the grid.
class Crate : public game::MoveableObject {
public:
    void UpdatePosition() override { saved.push_back(area.position); }
    void CreateGridObject() override {}
    std::vector<Vector2Int> saved;
};

TEST(CleanBuildingZonePacking, ColumnsFillUpwardAndATallObjectTakesAColumnOfItsOwn) {
    struct Case {
        const char* what;
        std::vector<Vector2Int> sizes;
        std::vector<Vector2Int> cells;
    };
    // Columns start at (-86, -33) and hold 33 rows. In the third case 30 + 2 rows leave one free,
    // too few for the last object, so it starts a new column at -86 + 3 = -83, past the widest. An
    // object taller than 33 is still placed: the 40-row one goes to x = -85, and the next column
    // starts at -85 + 2 = -83.
    const Case cases[] = {
        {"three 2x2", {{2, 2}, {2, 2}, {2, 2}}, {{-86, -33}, {-86, -31}, {-86, -29}}},
        {"a column fills to 33 exactly", {{1, 31}, {1, 2}, {1, 1}}, {{-86, -33}, {-86, -2}, {-85, -33}}},
        {"the next column starts past the widest",
         {{3, 30}, {1, 2}, {2, 2}},
         {{-86, -33}, {-86, -3}, {-83, -33}}},
        {"taller than a column, first", {{2, 34}, {2, 2}}, {{-86, -33}, {-84, -33}}},
        {"taller than a column, later", {{1, 2}, {2, 40}, {1, 1}}, {{-86, -33}, {-85, -33}, {-83, -33}}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanBuildingZone::PackColumns(c.sizes), c.cells) << c.what;
}

class CleanBuildingZoneTest : public worldtest::MapGridFixture {
protected:
    Crate* MakeCrate(const std::string& name, Vector2Int cell) {
        auto* crate = engine::GameObject::Create(name)->AddComponent<Crate>();
        // The size is set before Init, so the crate has its 2 x 2 footprint when it is given its
        // cell.
        crate->area.size = {2, 2};
        crate->Init(cell);
        return crate;
    }
    // The order of the list is the order of packing.
    CleanBuildingZone* Cleaner(const std::vector<Crate*>& crates) {
        auto* cleaner = engine::GameObject::Create("CleanBuildingZone")->AddComponent<CleanBuildingZone>();
        for (Crate* crate : crates)
            cleaner->gridObjects.emplace_back(crate);
        return cleaner;
    }
    static std::vector<Vector2Int> Island() {
        std::vector<Vector2Int> cells = Rect(0, 0, 8, 8);
        return cells;
    }
};

TEST_F(CleanBuildingZoneTest, MovableObjectsMoveIntoTheColumnsAndAreSavedThere) {
    std::vector<Vector2Int> cells = Island();
    // The region covers x from -86 to -81 and y from -33 to -1, apart from the island where the
    // crates start.
    const auto region = Rect(-86, -33, 6, 33);
    cells.insert(cells.end(), region.begin(), region.end());
    LoadMap(cells);
    Crate* first = MakeCrate("first", {1, 1});
    Crate* fixed = MakeCrate("fixed", {4, 4});
    fixed->canMove = false;
    Crate* second = MakeCrate("second", {1, 4});
    Frames(1);

    Cleaner({first, fixed, second})->ActivateCleaningZones();
    EXPECT_EQ(first->OriginPos, (Vector2Int{-86, -33}));
    // Directly above the first crate: the fixed one between them in the list takes up no room in
    // the column.
    EXPECT_EQ(second->OriginPos, (Vector2Int{-86, -31}));
    EXPECT_EQ(first->saved, std::vector<Vector2Int>{first->OriginPos});
    EXPECT_EQ(fixed->OriginPos, (Vector2Int{4, 4})) << "an object that cannot move stays";
    EXPECT_TRUE(fixed->saved.empty());
    // The cells follow the objects.
    EXPECT_TRUE(build->GetAllObjectAtTile({1, 1}).empty());
    // (-85, -32) is the corner of the first crate's new footprint opposite its origin, so the
    // whole 2 x 2 area has to be registered, not just the origin cell.
    EXPECT_TRUE(build->GetAllObjectAtTile({-85, -32}).Contains(first->gameObject()));
}

TEST_F(CleanBuildingZoneTest, ARegionOffTheGridOrTakenMovesNothing) {
    struct Case {
        const char* what;
        bool regionOnGrid;
        bool regionTaken;
    };
    for (const Case& c : {Case{"the region is not on the grid", false, false},
                          Case{"an object that stays stands in the region", true, true}}) {
        std::vector<Vector2Int> cells = Island();
        if (c.regionOnGrid) {
            const auto region = Rect(-86, -33, 6, 33);
            cells.insert(cells.end(), region.begin(), region.end());
        }
        // Each case loads the map again, which points the fixture's grid and build members at the
        // new scene.
        LoadMap(cells);
        // The rock stands where the second crate would go, while the first crate's cells are free.
        // The first must stay as well: the region is accepted or refused as a whole, before
        // anything moves.
        if (c.regionTaken) Place("rock", {{-86, -31}});
        Crate* first = MakeCrate("first", {1, 1});
        Crate* second = MakeCrate("second", {1, 4});
        Frames(1);

        Cleaner({first, second})->ActivateCleaningZones();
        EXPECT_EQ(first->OriginPos, (Vector2Int{1, 1})) << c.what;
        EXPECT_EQ(second->OriginPos, (Vector2Int{1, 4})) << c.what;
        EXPECT_TRUE(first->saved.empty() && second->saved.empty()) << c.what;
        EXPECT_TRUE(build->GetAllObjectAtTile({1, 1}).Contains(first->gameObject())) << c.what;
    }
}

} // namespace
