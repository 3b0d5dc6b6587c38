// Every shipped island is sound against its zone sheet and the design tables, and broken island files are
// refused with an error that names the fault.
#include "data/ShippedContentFixture.h"
#include "data/tables/ConfigController.h"
#include "engine/io/Resources.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"
#include "world/map/MapLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace game;

namespace {

// Sets up the design tables in the constructor, so they are ready before each test's body; the
// layout check looks up the rows of bridges and objects without being handed the tables.
class ShippedIslands : public testsupport::NeedsShippedContent, public testsupport::EngineFixture {
protected:
    ShippedIslands() {
        // The holders are assigned first, because Initialize works on the list it finds in the
        // controller.
        controller.configHolders = ConfigController::AllConfigHolders();
        controller.Initialize();
    }
    ConfigController controller;
};

TEST_F(ShippedIslands, EveryIslandIsSoundAgainstItsZonesAndTheTables) {
    // The ids are written out, so a new island is checked only once its number is added here.
    for (int mapId : {1, 2, 3, 4, 5, 10}) {
        std::string error;
        const auto layout = MapLayout::Load(mapId, error);
        ASSERT_TRUE(layout) << error;
        const auto zones = LoadZoneConfig(mapId, error);
        ASSERT_TRUE(zones) << error;
        // Each problem is a failure that does not stop the loop, so one run lists them all. A file
        // that fails to load ends the test instead, since there would be nothing to check.
        for (const std::string& problem : CheckMapLayout(*layout, *zones))
            ADD_FAILURE() << problem;
    }
}

TEST_F(ShippedIslands, IslandOneHasLockedZonesBehindBridgesAndEveryEarlyResource) {
    std::string error;
    const auto layout = MapLayout::Load(1, error);
    ASSERT_TRUE(layout) << error;
    EXPECT_GE(layout->bridges.size(), 3u);
    // Many objects can share one template; the set keeps each id once, as only its presence
    // matters below.
    std::set<std::string> ids;
    for (const auto& object : layout->objects)
        ids.insert(object.templateId);
    for (const char* id :
         {"b_02", "b_03", "r_101", "r_102", "r_103", "r_111", "r_112", "r_113", "r_121", "r_131"})
        EXPECT_TRUE(ids.contains(id)) << id;
}

// Points the engine's content root at a temporary folder, where each test writes its own island
// files before loading them. The root is global state: the destructor body resets it before the
// members are destroyed, so the engine no longer points at the folder by the time that goes.
class BrokenIslands : public testsupport::EngineFixture {
protected:
    BrokenIslands() {
        root = folder.path() / "content";
        // Writing a file does not create its folder, so Maps has to exist first. Zone sheets go
        // straight into the root and layouts into Maps.
        std::filesystem::create_directories(root / "Maps");
        engine::Resources::SetContentRoot(root);
    }
    ~BrokenIslands() override { engine::Resources::SetContentRoot({}); }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next load. Writing the same name again replaces the earlier content.
    void Write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }

    testsupport::TempDataFolder folder;
    std::filesystem::path root;
};

TEST_F(BrokenIslands, MissingBrokenOrDoubledFilesAreRefusedWithTheirFault) {
    std::string error;
    // Nothing has been written yet, so this is the case of the missing file.
    EXPECT_FALSE(LoadZoneConfig(7, error));
    EXPECT_NE(error.find("MAPCONFIG_7 is not in the content"), std::string::npos) << error;

    // The text breaks off inside a cell, so it cannot be parsed; the error differs from that of a
    // missing file.
    Write("MAPCONFIG_7.json", "{\"zones\": [{\"zoneId\": 0, \"positionsWithin\": [{\"x\": 1,");
    EXPECT_FALSE(LoadZoneConfig(7, error));
    EXPECT_NE(error.find("MAPCONFIG_7 does not read"), std::string::npos) << error;

    // Both zones are well formed by themselves. The fault is that they share cell (1, 2), and the
    // error names the zone where it turns up the second time.
    Write("MAPCONFIG_7.json", "{\"zones\": [{\"zoneId\": 0, \"positionsWithin\": [{\"x\": 1, \"y\": 2}]},"
                              "{\"zoneId\": 1, \"positionsWithin\": [{\"x\": 1, \"y\": 2}]}]}");
    EXPECT_FALSE(LoadZoneConfig(7, error));
    EXPECT_NE(error.find("cell (1, 2) twice (again in zone 1)"), std::string::npos) << error;

    // The number in the file name and the one inside the file must agree.
    Write("Maps/MAP_7.json", "{\"mapId\": 8}");
    EXPECT_FALSE(MapLayout::Load(7, error));
    EXPECT_NE(error.find("describes island 8"), std::string::npos) << error;
}

// The first cell listed again is the one named, in the sheet's order, whether the cells fill a compact
// box or one of them lies far off.
TEST_F(BrokenIslands, TheFirstRepeatedZoneCellIsNamedHoweverFarTheCellsSpread) {
    // In the first case both (5, 6) and (1, 2) repeat, and (5, 6) is named because its repeat is
    // read first, although (1, 2) is listed earlier in zone 0. The second case repeats inside a
    // single zone. In the last, x spans 2147483647 - (-2147483648) = 4294967295, which does not
    // fit a signed 32-bit difference.
    const struct {
        const char* cells0;
        const char* cells1;
        const char* named;
    } cases[] = {
        {R"({"x": 1, "y": 2}, {"x": 3, "y": 4}, {"x": 5, "y": 6})", R"({"x": 5, "y": 6}, {"x": 1, "y": 2})",
         "cell (5, 6) twice (again in zone 1)"},
        {R"({"x": 1, "y": 2}, {"x": 3, "y": 4}, {"x": 3, "y": 4})", R"({"x": 1, "y": 2})",
         "cell (3, 4) twice (again in zone 0)"},
        {R"({"x": -900000, "y": 2}, {"x": 3, "y": 800000})",
         R"({"x": 3, "y": 800000}, {"x": -900000, "y": 2})", "cell (3, 800000) twice (again in zone 1)"},
        {R"({"x": 2147483647, "y": -2147483648}, {"x": -2147483648, "y": 2147483647})",
         R"({"x": -2147483648, "y": 2147483647})", "cell (-2147483648, 2147483647) twice (again in zone 1)"},
    };
    for (const auto& c : cases) {
        Write("MAPCONFIG_7.json", std::string(R"({"zones": [{"zoneId": 0, "positionsWithin": [)") + c.cells0 +
                                      R"(]}, {"zoneId": 1, "positionsWithin": [)" + c.cells1 + "]}]}");
        std::string error;
        EXPECT_FALSE(LoadZoneConfig(7, error)) << c.named;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
    // The same spreads without a repeat read whole.
    for (const char* cells :
         {R"({"x": 1, "y": 2}, {"x": 2, "y": 1})", R"({"x": -900000, "y": 2}, {"x": 3, "y": 800000})"}) {
        Write("MAPCONFIG_7.json",
              std::string(R"({"zones": [{"zoneId": 0, "positionsWithin": [)") + cells + "]}]}");
        std::string error;
        const auto config = LoadZoneConfig(7, error);
        ASSERT_TRUE(config) << error;
        // Two cells in and two out: a wide spread alone neither drops a cell nor counts as a
        // repeat.
        EXPECT_EQ(config->zones.at(0).positionsWithin.size(), 2u);
    }
}

// Each layout names a cell, a rectangle or a grid number far beyond the island: it is refused before
// anything is sized from it, so the build and walkable grids never take its bounding box.
TEST_F(BrokenIslands, LayoutsReachingFarOutAreRefusedBeforeAnythingIsSized) {
    // The road case begins at x 2147483000 and is 100000 wide, so its end passes the 32-bit limit
    // by 99353; a sum that wrapped to a negative number would make it look small. The other cases
    // fail by distance, by width or by the grid's own numbers.
    const struct {
        // Used only in the failure messages. The test checks the common start of the error, not
        // which fault it names.
        const char* fault;
        const char* layout;
    } cases[] = {
        {"a buildable cell far from the rest",
         R"({"mapId": 7, "buildable": {"rects": [{"x": 0, "y": 0, "w": 4, "h": 4}],
             "cells": [{"x": 30000, "y": 30000}]}})"},
        {"a buildable cell near the 32-bit limit",
         R"({"mapId": 7, "buildable": {"cells": [{"x": 0, "y": 0}, {"x": 2000000000, "y": 0}]}})"},
        {"a road rectangle wrapping past the 32-bit limit",
         R"({"mapId": 7, "roads": {"rects": [{"x": 2147483000, "y": 0, "w": 100000, "h": 1}]}})"},
        {"a cloud rectangle as wide as a country",
         R"({"mapId": 7, "clouds": [{"x": 0, "y": 0, "w": 5000, "h": 2}]})"},
        {"an object laid out far away",
         R"({"mapId": 7, "objects": [{"template": "r_101", "cell": {"x": -2147483648, "y": 5}}]})"},
        {"a grid origin of 1e38", R"({"mapId": 7, "grid": {"origin": {"x": 1e38, "y": 0}}})"},
        {"cells of no size", R"({"mapId": 7, "grid": {"cellWidth": 0, "cellHeight": 0.5}})"},
    };
    for (const auto& c : cases) {
        Write("Maps/MAP_7.json", c.layout);
        std::string error;
        EXPECT_FALSE(MapLayout::Load(7, error)) << c.fault;
        EXPECT_NE(error.find("Maps/MAP_7 is refused: "), std::string::npos) << c.fault << ": " << error;
    }
    // An island of the largest size still loads.
    Write("Maps/MAP_7.json", R"({"mapId": 7, "buildable": {"rects": [{"x": -512, "y": 0, "w": 1024, "h": 1}],
                                  "cells": [{"x": 0, "y": 1023}]}})");
    // The row spans x -512 to 511 and the single cell stretches y to 0 to 1023, so the box is
    // exactly 1024 by 1024. It is the box that counts, not the 1025 cells in it.
    std::string error;
    EXPECT_TRUE(MapLayout::Load(7, error)) << error;
}

// Clouds are capped by what their tiles cost and by the island's ground: a 1000 x 1000 fog over a 32 x 32
// island is logged and left out, and the island itself still loads; fog that fits its ground stays.
TEST_F(BrokenIslands, CloudsBeyondTheIslandsGroundAreLeftOutWithAnError) {
    // This ground has 32 x 32 = 1024 cells, the number the cloud areas below are measured against.
    const std::string ground = R"("buildable": {"rects": [{"x": 0, "y": 0, "w": 32, "h": 32}]})";
    const struct {
        const char* clouds;
        // The clouds stay or go together. In the second case the areas add up to 1024 + 1 = 1025,
        // one above the ground, so even the first rectangle is dropped although it would fit
        // alone; the overlap is not deducted. In the third, 12 x 20 + 20 x 12 = 480 fits and both
        // stay.
        std::size_t kept;
    } cases[] = {
        {R"([{"x": 0, "y": 0, "w": 1000, "h": 1000}])", 0},
        {R"([{"x": 0, "y": 0, "w": 32, "h": 32}, {"x": 0, "y": 0, "w": 1, "h": 1}])", 0},
        {R"([{"x": 20, "y": 0, "w": 12, "h": 20}, {"x": 0, "y": 20, "w": 20, "h": 12}])", 2},
    };
    for (const auto& c : cases) {
        Write("Maps/MAP_7.json", R"({"mapId": 7, )" + ground + R"(, "clouds": )" + c.clouds + "}");
        // The log gathers over the whole test, so it is emptied for each case to make the count
        // below belong to this load alone.
        log.Clear();
        std::string error;
        const auto layout = MapLayout::Load(7, error);
        // The load has to succeed in every case: too much fog costs the island its clouds, not its
        // ground.
        ASSERT_TRUE(layout) << error;
        EXPECT_EQ(layout->clouds.size(), c.kept) << c.clouds;
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "the island comes up without clouds"),
                  c.kept == 0 ? 1 : 0)
            << c.clouds;
    }
    // An island without ground keeps no fog at all.
    Write("Maps/MAP_7.json", R"({"mapId": 7, "clouds": [{"x": 0, "y": 0, "w": 2, "h": 2}]})");
    // Four cells of fog stand against a ground of none, so even a small cloud is too much.
    std::string error;
    const auto bare = MapLayout::Load(7, error);
    ASSERT_TRUE(bare) << error;
    EXPECT_TRUE(bare->clouds.empty());
}

// Laid-out objects off the build grid, or on a cell an earlier one takes, are logged and left out; the rest
// of the island loads.
TEST_F(BrokenIslands, LaidOutObjectsOffTheGridOrOverlappingAreLeftOutWithAnError) {
    // The grid covers 0 to 7 each way. r_102 shares (2, 2) with r_101 and loses as the later one,
    // r_103 at x 9 is past the edge, and r_111 on the last cell (7, 7) still counts as inside.
    Write("Maps/MAP_7.json", R"({"mapId": 7, "buildable": {"rects": [{"x": 0, "y": 0, "w": 8, "h": 8}]},
        "objects": [{"template": "r_101", "cell": {"x": 2, "y": 2}},
                    {"template": "r_102", "cell": {"x": 2, "y": 2}},
                    {"template": "r_103", "cell": {"x": 9, "y": 2}},
                    {"template": "r_111", "cell": {"x": 7, "y": 7}}]})");
    std::string error;
    const auto layout = MapLayout::Load(7, error);
    ASSERT_TRUE(layout) << error;
    std::vector<std::string> kept;
    for (const MapObjectLayout& object : layout->objects)
        kept.push_back(object.templateId);
    // The objects that stay keep the order of the file, and one left out does not stop those after
    // it.
    EXPECT_EQ(kept, (std::vector<std::string>{"r_101", "r_111"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "the object r_102 at (2, 2) overlaps another object"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "the object r_103 at (9, 2) lies off the grid"), 1);
}

// Builds the layout and zones in memory, without files or the engine fixture, and gives each part
// a fault of its own so that a single check has to report them all.
TEST(MapLayoutCheck, NamesEveryUnsoundPart) {
    MapLayout layout;
    layout.mapId = 7;
    // The rectangle gives (0, 0) and (1, 0), the exception takes (1, 0) out, and the single cell
    // adds (5, 5), which no zone below contains.
    layout.buildable.rects = {{0, 0, 2, 1}};
    layout.buildable.except = {{1, 0}};
    layout.buildable.cells = {{5, 5}};
    layout.camera.start = {4, 4};
    // Anchors go by zone number. (0, 0) is right for zone 0, but zone 1 holds only (2, 0), so just
    // the second one is a fault.
    layout.anchors = {{0, 0}, {0, 0}};
    // The corridor runs over (0, 0), which is already buildable ground.
    layout.bridges = {{"br_7_1", {3, 0}, {}, {{0, 0}}}};
    // Two identical objects: the missing design row is reported for each of them, the shared cell
    // once.
    layout.objects = {{"x_01", {0, 0}, {}}, {"x_01", {0, 0}, {}}};
    ZoneConfig zones;
    zones.zones = {{0, {}, {{0, 0}, {1, 0}}}, {1, {}, {{2, 0}}}};
    EXPECT_EQ(layout.buildable.Cells(), (std::vector<engine::Vector2Int>{{0, 0}, {5, 5}}));

    const std::vector<std::string> problems = CheckMapLayout(layout, zones);
    const std::vector<std::string> expected = {
        "island 7: buildable cell (5, 5) is in no zone",
        "island 7: the start (4, 4) is not in zone 0",
        "island 7: the anchor of zone 1 lies outside it",
        "island 7: bridge br_7_1 has no design row",
        "island 7: the corridor of br_7_1 carries a buildable tile at (0, 0)",
        "island 7: object x_01 has no design row",
        "island 7: object x_01 has no design row",
        "island 7: two objects stand on (0, 0)",
    };
    // The whole list is compared, so an extra message or a different order fails as well: ground
    // first, then the start, the anchors, the bridges and the objects.
    EXPECT_EQ(problems, expected);
}

} // namespace
