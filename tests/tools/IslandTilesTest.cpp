// The island files' laid-out objects and clouds as tile layers and back: the shipped islands round trip
// unchanged, the tile form holds what the helper leaves on the layers, and edits made in it come back into
// the island file without disturbing what still stands.
#include "tools/authoring/IslandTiles.h"
#include "data/ShippedContentFixture.h"
#include "engine/io/Resources.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tools::IslandTiles;
using tools::OrderedJson;

// One island of each kind of entry: a building and resources that become tiles, an animal and a decoration
// that stay objects, an ad resource that gives a field, two objects on one cell, and two cloud rectangles.
const char* kIsland = R"({
 "mapId": 7,
 "grid": {"cellWidth": 1.0, "cellHeight": 0.5, "origin": {"x": 2.0, "y": -1.0}},
 "music": "music_main",
 "objects": [
  {"template": "b_02", "cell": {"x": 6, "y": 12}},
  {"template": "r_002", "cell": {"x": -3, "y": 4}},
  {"template": "a_01", "cell": {"x": 1, "y": 1}},
  {"template": "r_006", "cell": {"x": 2, "y": 2}, "fields": [{"name": "adsName", "value": "pearl_gem"}]},
  {"template": "r_101", "cell": {"x": 8, "y": 0}},
  {"template": "r_102", "cell": {"x": 8, "y": 0}},
  {"template": "d_03", "cell": {"x": 0, "y": 9}}
 ],
 "bridges": [],
 "clouds": [
  {"x": 20, "y": 0, "w": 2, "h": 3},
  {"x": 30, "y": 5, "w": 1, "h": 1}
 ]
}
)";

// The helpers build and look up ordered JSON, whose objects keep their members in the order
// written. An expected value therefore lists its members in the order the converter gives them: x
// before y, and x, y, w, h for a rectangle.
class IslandTilesTest : public testsupport::EngineFixture {
protected:
    // Parses with exceptions off: malformed text gives a discarded value, which fails the
    // expectation here instead of throwing. The expectation does not end the test, so the value is
    // returned either way.
    static OrderedJson Parse(const std::string& text) {
        auto json = OrderedJson::parse(text, nullptr, false);
        EXPECT_FALSE(json.is_discarded());
        return json;
    }
    static OrderedJson Cell(int x, int y) { return OrderedJson{{"x", x}, {"y", y}}; }
    // Looks a group up by its tile name, so that the checks do not depend on the order of the
    // groups. The result points into the given layer, which must outlive it, and is null when no
    // group has that name.
    static const OrderedJson* Group(const OrderedJson& layer, const std::string& tile) {
        for (const OrderedJson& group : layer["tiles"])
            if (group["tile"] == tile) return &group;
        return nullptr;
    }
};

// The comparison is character for character, spacing and the last line break included, so an entry
// added to kIsland has to follow the writer's layout exactly.
TEST_F(IslandTilesTest, TheToolsLayoutIsTheIslandWritersOwn) {
    EXPECT_EQ(IslandTiles::WriteIsland(Parse(kIsland)), kIsland);
}

TEST_F(IslandTilesTest, TheTileFormHoldsTheLayersTheHelperLeavesAndTheObjectsThatStay) {
    std::string error;
    std::vector<std::string> notes;
    auto tiles = IslandTiles::ToTiles(Parse(kIsland), error, &notes);
    ASSERT_TRUE(tiles) << error;
    const OrderedJson& templates = (*tiles)["templates"];
    // The tiles lie at (6, 12), (-3, 4) and (8, 0). So x runs from -3 to 8, which is 12 columns,
    // and y from 0 to 12, which is 13 rows.
    EXPECT_EQ(templates["bounds"], (OrderedJson{{"x", -3}, {"y", 0}, {"w", 12}, {"h", 13}}))
        << "compressed to the tiles";
    ASSERT_EQ(templates["tiles"].size(), 3u);
    EXPECT_EQ((*Group(templates, "b_02"))["cells"], OrderedJson::array({Cell(6, 12)}));
    EXPECT_EQ((*Group(templates, "r_002"))["cells"], OrderedJson::array({Cell(-3, 4)}));
    EXPECT_EQ((*Group(templates, "r_101"))["cells"], OrderedJson::array({Cell(8, 0)}));

    const OrderedJson& clouds = (*tiles)["clouds"];
    // One box spans both rectangles and the gap between them: x from 20 to 30 and y from 0 to 5.
    // The cells number 2 * 3 from the first rectangle plus 1 from the second, 7 in all, under a
    // single tile.
    EXPECT_EQ(clouds["bounds"], (OrderedJson{{"x", 20}, {"y", 0}, {"w", 11}, {"h", 6}}));
    ASSERT_EQ(clouds["tiles"].size(), 1u);
    EXPECT_EQ(clouds["tiles"][0]["tile"], IslandTiles::CLOUD_TILE);
    EXPECT_EQ(clouds["tiles"][0]["cells"].size(), 7u);

    // Held by value, because the parsed document is a temporary that is gone after this statement
    // and a reference into it would dangle.
    const OrderedJson original = Parse(kIsland)["objects"];
    EXPECT_EQ((*tiles)["objects"], OrderedJson::array({original[2], original[3], original[5], original[6]}))
        << "the animal, the resource with a field, the second on a cell and the decoration, in order";
    // Only the two resources that could not become tiles are reported. The animal and the
    // decoration stay objects without a note.
    EXPECT_EQ(notes, (std::vector<std::string>{"r_006 at (2, 2) gives field values: kept as an object",
                                               "r_102 at (8, 0) shares its cell: kept as an object"}));
}

TEST_F(IslandTilesTest, EditsInTheTileFormComeBackAroundWhatStillStands) {
    std::string error;
    auto tiles = IslandTiles::ToTiles(Parse(kIsland), error);
    ASSERT_TRUE(tiles) << error;
    OrderedJson edited = *tiles;
    // The resource at (-3, 4) is taken away, a second house painted at (0, 0), the decoration removed, and
    // one cloud cell cleared from the first rectangle.
    OrderedJson& groups = edited["templates"]["tiles"];
    // The r_002 group is emptied but left in the list, so a group without cells has to read as no
    // tile of that name.
    for (OrderedJson& group : groups) {
        if (group["tile"] == "r_002") group["cells"] = OrderedJson::array();
        if (group["tile"] == "b_02") group["cells"].push_back(Cell(0, 0));
    }
    // Index 3 counts in the tile form's own list, which holds a_01, r_006, r_102 and d_03; in the
    // island file the decoration is at index 6.
    edited["objects"].erase(3);
    OrderedJson& cloudCells = edited["clouds"]["tiles"][0]["cells"];
    for (std::size_t i = 0; i < cloudCells.size(); ++i)
        if (cloudCells[i] == Cell(21, 1)) cloudCells.erase(i);

    auto back = IslandTiles::ToObjects(edited, Parse(kIsland), error);
    ASSERT_TRUE(back) << error;
    const OrderedJson original = Parse(kIsland)["objects"];
    // What still stands keeps its order from the island file, with tiles and kept objects
    // interleaved as before, and the newly painted house goes to the end.
    EXPECT_EQ((*back)["objects"],
              OrderedJson::array({original[0], original[2], original[3], original[4], original[5],
                                  OrderedJson{{"template", "b_02"}, {"cell", Cell(0, 0)}}}));
    // The untouched rectangle survives as it was and comes first. The broken one is rebuilt from
    // its five remaining cells: column 20 is whole and gives one rectangle of height 3, while
    // column 21 lost its middle cell and gives two single cells.
    EXPECT_EQ((*back)["clouds"], Parse(R"([{"x": 30, "y": 5, "w": 1, "h": 1},
                                           {"x": 20, "y": 0, "w": 1, "h": 3},
                                           {"x": 21, "y": 0, "w": 1, "h": 1},
                                           {"x": 21, "y": 2, "w": 1, "h": 1}])"));
    EXPECT_EQ((*back)["music"], "music_main") << "the other members stay";
    // Sorted keys would put "bridges" first, so this tells kept order from alphabetical order.
    EXPECT_EQ(back->begin().key(), "mapId") << "in their order";
}

TEST_F(IslandTilesTest, FilesThatDoNotReadOrDoNotMatchAreRefused) {
    std::string error;
    auto tiles = IslandTiles::ToTiles(Parse(kIsland), error);
    ASSERT_TRUE(tiles);
    struct Case {
        const char* what;
        OrderedJson tiles;
        OrderedJson island;
        const char* error;
    };
    OrderedJson otherIsland = *tiles;
    otherIsland["mapId"] = 8;
    // Cell (8, 0) already holds the r_101 tile, so naming it once more in the first group makes it
    // appear twice in the layer.
    OrderedJson twice = *tiles;
    twice["templates"]["tiles"][0]["cells"].push_back(Cell(8, 0));
    OrderedJson noCell = Parse(kIsland);
    // Objects are counted from 0 in the messages: index 1 is the r_002 entry.
    noCell["objects"][1].erase("cell");
    OrderedJson hugeCloud = Parse(kIsland);
    // 2000 * 2000 is 4000000 cells, four times the limit.
    hugeCloud["clouds"][0] = OrderedJson{{"x", 0}, {"y", 0}, {"w", 2000}, {"h", 2000}};
    const Case cases[] = {
        {"another island", otherIsland, Parse(kIsland),
         "the tile file describes island 8, the island file island 7"},
        {"a cell with two tiles", twice, Parse(kIsland), "templates: the cell (8, 0) carries two tiles"},
        {"an object without a cell", *tiles, noCell, "object 1: no cell"},
        {"a cloud beyond any island", *tiles, hugeCloud, "the cloud rectangles hold more than 1000000 cells"},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(IslandTiles::ToObjects(c.tiles, c.island, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
    error.clear();
    // The island is checked in this direction too, with the same message as in ToObjects.
    EXPECT_FALSE(IslandTiles::ToTiles(noCell, error));
    EXPECT_EQ(error, "object 1: no cell");
    EXPECT_FALSE(IslandTiles::ToTiles(OrderedJson::array(), error));
    EXPECT_EQ(error, "the island file has no \"mapId\"");
}

// A fixture of its own for the test that reads shipped maps; the tests above work on kIsland
// alone.
class ShippedIslandTilesTest : public testsupport::NeedsShippedContent, public IslandTilesTest {};

TEST_F(ShippedIslandTilesTest, EveryShippedIslandComesBackUnchanged) {
    for (int id : {1, 2, 3, 4, 5, 10}) {
        const std::string name = "Maps/MAP_" + std::to_string(id);
        auto text = engine::Resources::LoadText(name);
        ASSERT_TRUE(text) << name;
        const OrderedJson island = Parse(*text);
        // Checked before any conversion: the byte comparison at the end means something only if
        // the writer reproduces the untouched file.
        ASSERT_EQ(IslandTiles::WriteIsland(island), *text)
            << name << " is kept in the island writer's layout";
        std::string error;
        auto tiles = IslandTiles::ToTiles(island, error);
        ASSERT_TRUE(tiles) << name << ": " << error;
        // The tile form goes through its text before it is turned back, so the trip also covers
        // what WriteTiles puts down and what a parser reads from it.
        const OrderedJson reread = Parse(IslandTiles::WriteTiles(*tiles));
        EXPECT_EQ(reread, *tiles) << name;
        auto back = IslandTiles::ToObjects(reread, island, error);
        ASSERT_TRUE(back) << name << ": " << error;
        EXPECT_EQ(IslandTiles::WriteIsland(*back), *text) << name;
        // An island kept wholly as objects would also come back unchanged, so at least one tile
        // group is required.
        EXPECT_GT((*tiles)["templates"]["tiles"].size(), 0u) << name;
    }
}

} // namespace
