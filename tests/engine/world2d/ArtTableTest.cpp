// The art table: pictures and aliases, the tables it refuses, SVG sizes, and sprites of drawn art through
// the sprite library (before PNG files and placeholders).
#include "engine/world2d/ArtTable.h"
#include "engine/base/Log.h"
#include "engine/world2d/SpriteLibrary.h"
#include "support/EngineFixture.h"

#include <map>
#include <string>

using namespace engine;

namespace {

// Parses art tables from JSON text, reads picture sizes from SVG text, and loads sprites through
// the library from files held in memory. The table tests work on strings alone. The sprite tests
// go the whole way: an address is looked up in the table, an alias leads to its picture, the
// picture names an SVG file, and that file gives the sprite its size. When that path fails, the
// placeholder list is expected to answer instead, with a sprite that has no texture.
TEST(ArtTableTest, AliasesEndAtTheirPicture) {
    std::string error;
    const auto table = ArtTable::Parse(R"({"pictures": {"A.png": "a.svg",
        "UI/f.png": {"file": "ui/f.svg", "border": [1, 2, 3, 4], "pivotX": 0.25, "pivotY": 0}},
        "aliases": {"B.png": "A.png", "C.png": "B.png"}})",
                                       error);
    ASSERT_TRUE(table) << error;
    // Two steps are followed here, C to B to A. Find gives the picture's entry at the end of the
    // chain, Resolve the address that owns it.
    EXPECT_EQ(table->Find("C.png")->file, "a.svg");
    EXPECT_EQ(table->Resolve("C.png"), "A.png");
    EXPECT_TRUE(table->IsAlias("B.png"));
    EXPECT_EQ(table->Find("D.png"), nullptr);
    const ArtTable::Picture* frame = table->Find("UI/f.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->border, (RectOffset{1, 3, 4, 2})); // left, bottom, right, top in the file
    EXPECT_EQ(frame->pivot, Vector2(0.25f, 0));
}

TEST(ArtTableTest, BrokenTablesAreRefusedWithTheReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // A file name that is empty, climbs out with ".." or starts at the root is refused for the
    // same reason. Aliases must end at a picture: A to B to A never does, and Nowhere.png is not
    // in the table. The last address is listed as a picture and an alias at once, which would
    // leave two answers for it.
    const Case cases[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"pictures": {"A.png": ""}})", "names no file"},
        {R"({"pictures": {"A.png": "../secret.svg"}})", "names no file"},
        {R"({"pictures": {"A.png": "/etc/a.svg"}})", "names no file"},
        {R"({"pictures": {"A.png": {"file": "a.svg", "border": [1, 2]}}})", "border"},
        {R"({"aliases": {"A.png": "B.png", "B.png": "A.png"}})", "circle"},
        {R"({"aliases": {"A.png": "Nowhere.png"}})", "has no picture"},
        {R"({"pictures": {"A.png": "a.svg"}, "aliases": {"A.png": "A.png"}})", "both"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ArtTable::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
    }
}

TEST(ArtTableTest, SvgSizesComeFromTheRootElement) {
    struct Case {
        const char* svg;
        std::optional<Vector2> size;
    };
    // Each row guards a detail of the reading: the "svgx" inside a comment is not the root,
    // "stroke-width" is not a width, and percentages say nothing absolute, so the last two numbers
    // of the viewBox are used. A zero width, no size at all or another root element gives no size.
    const Case cases[] = {
        {R"(<svg width="100" height="50">)", Vector2(100, 50)},
        {R"(<?xml version="1.0"?><!-- <svgx> --><svg xmlns="x" width="12px" height='8px'>)", Vector2(12, 8)},
        {R"(<svg stroke-width="3" viewBox="0 0 60, 40">)", Vector2(60, 40)},
        {R"(<svg width="50%" height="50%" viewBox="0 0 10 20">)", Vector2(10, 20)},
        {R"(<svg width="0" height="10">)", std::nullopt},
        {R"(<svg>)", std::nullopt},
        {R"(<rect width="10" height="10"/>)", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArtTable::SvgSize(c.svg), c.size) << c.svg;
}

class DrawnSpriteTest : public testsupport::EngineFixture {
protected:
    DrawnSpriteTest() {
        // File names in the table are relative to the Art folder, so "m/tree.svg" is looked up as
        // "Art/m/tree.svg". No entry is made for "m/gone.svg", which the fallback test relies on.
        files["Art/art.json"] = R"({"pictures": {"Minerals/r_101.png": {"file": "m/tree.svg", "pivotY": 0},
            "Map_1_Foreground.png[p_01-p_01_0]": "m/sprout.svg", "Icons/gone.png": "m/gone.svg"},
            "aliases": {"Icons/m_01.png": "Minerals/r_101.png"}})";
        files["Art/m/tree.svg"] = R"(<svg width="100" height="120"></svg>)";
        files["Art/m/sprout.svg"] = R"(<svg viewBox="0 0 40 30"></svg>)";
        files["Minerals/r_101.png"] = "not read: the drawn art comes first";
        files["Sprites/placeholders.json"] = R"(["Icons/*"])";
        // Looks into the map at the time of each call, so a test can change the files after
        // construction. A path that is not in the map counts as a missing file.
        SpriteLibrary::Current().SetFileSource([this](const std::string& path) -> std::optional<std::string> {
            auto it = files.find(path);
            return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
        });
    }
    std::map<std::string, std::string> files;
};

TEST_F(DrawnSpriteTest, DrawnArtGivesSpritesOfItsSvgFile) {
    SpriteLibrary& library = SpriteLibrary::Current();
    const SpritePtr tree = library.Load("Minerals/r_101.png");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->texture, "Art/m/tree.svg");
    EXPECT_EQ(tree->size, Vector2(100, 120));
    // Only pivotY is given in the table; pivotX keeps its default of 0.5.
    EXPECT_EQ(tree->pivot, Vector2(0.5f, 0));
    EXPECT_EQ(tree->name, "r_101");
    // An alias shares the file but keeps its own address and name.
    const SpritePtr icon = library.Load("Icons/m_01.png");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->texture, "Art/m/tree.svg");
    EXPECT_EQ(icon->address, "Icons/m_01.png");
    EXPECT_EQ(icon->name, "m_01");
    // Sheet addresses take art too, named after their sprite.
    const SpritePtr sprout = library.Load("Map_1_Foreground.png[p_01-p_01_0]");
    ASSERT_NE(sprout, nullptr);
    // This SVG has no width or height, so the size comes from its viewBox.
    EXPECT_EQ(sprout->size, Vector2(40, 30));
    EXPECT_EQ(sprout->name, "p_01-p_01_0");
}

TEST_F(DrawnSpriteTest, AMissingFileOrABrokenTableFallsBackToPlaceholders) {
    LogCapture log;
    const SpritePtr gone = SpriteLibrary::Current().Load("Icons/gone.png");
    ASSERT_NE(gone, nullptr);
    EXPECT_TRUE(gone->texture.empty());
    EXPECT_TRUE(log.Contains("m/gone.svg"));

    // An alias to itself never reaches a picture, so the whole table is refused.
    files["Art/art.json"] = R"({"aliases": {"A.png": "A.png"}})";
    // The old table has already served a load, so the source is set again after the change. Under
    // that table m_01 was an alias of the tree; its empty texture below shows that nothing of the
    // old table is still used.
    SpriteLibrary::Current().SetFileSource([this](const std::string& path) -> std::optional<std::string> {
        auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
    const SpritePtr icon = SpriteLibrary::Current().Load("Icons/m_01.png");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->texture.empty()); // the placeholder list still answers
    EXPECT_TRUE(log.Contains("Art/art.json is malformed"));
}

} // namespace
