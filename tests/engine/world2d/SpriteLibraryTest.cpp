// Sprites by address: whole pictures, sheet sprites, placeholders, misses, and delivery on a later frame.
#include "engine/world2d/SpriteLibrary.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

#include <map>
#include <string>

using namespace engine;

namespace {

// Builds only the start of a PNG: the 8-byte signature, then the IHDR chunk's length, tag, width,
// height and five zero bytes, 29 bytes in all. There is no checksum and no pixel data, so these
// tests hold only while the library takes a picture's size from its header.
std::string Png(uint32_t w, uint32_t h) {
    auto be = [](uint32_t v) {
        // PNG stores integers with the high byte first, so 128 becomes the bytes 0, 0, 0, 128.
        return std::string{char(v >> 24), char(v >> 16 & 255), char(v >> 8 & 255), char(v & 255)};
    };
    // The 13 is the length of the IHDR data: four bytes of width, four of height and the five that
    // follow.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be(13) + "IHDR" + be(w) + be(h) + std::string(5, '\0');
}

class SpriteLibraryTest : public testsupport::EngineFixture {
protected:
    SpriteLibraryTest() {
        files["Icons/b_01.png"] = Png(128, 64);
        files["Gameplay/tree.png"] = Png(50, 80);
        files["Gameplay/tree.png.json"] = R"({"pixelsPerUnit": 50, "pivotX": 0.5, "pivotY": 0})";
        files["Gameplay/broken.png"] = "not a picture";
        // Only the sheet's description exists here, not its picture, so its sprites must load from
        // the JSON alone.
        files["Map_1_Foreground.png.json"] = R"({"pixelsPerUnit": 64, "sprites": [
            {"name": "1-2_0", "x": 64, "y": 0, "width": 64, "height": 32, "pivotY": 0},
            {"name": "flat", "x": 0, "y": 0, "width": 0, "height": 32}]})";
        // One entry of each form: a wildcard, a whole picture and a single sprite of a sheet.
        files["Sprites/placeholders.json"] =
            R"(["Icons/*", "Gameplay/rock.png", "Map_2_Foreground.png[stone]"])";
        // The source captures the fixture and reads its maps, so it must not be called once the
        // fixture is gone. An empty optional means that there is no such file.
        library().SetFileSource([this](const std::string& path) -> std::optional<std::string> {
            // Counted before the lookup, so a request for a missing file counts too.
            ++reads[path];
            auto it = files.find(path);
            return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
        });
    }
    SpriteLibrary& library() { return SpriteLibrary::Current(); }

    std::map<std::string, std::string> files;
    std::map<std::string, int> reads;
};

TEST_F(SpriteLibraryTest, AddressesSplitIntoSheetAndName) {
    struct Case {
        const char* address;
        bool ok;
        const char* sheet;
        const char* name;
    };
    const Case cases[] = {
        {"Icons/b_01.png", true, "Icons/b_01.png", ""},
        {"Map_1_Foreground.png[1-2_0]", true, "Map_1_Foreground.png", "1-2_0"},
        {"", false, "", ""},
        {"a.png[", false, "", ""},
        {"[x]", false, "", ""},
        {"a.png[]", false, "", ""},
        {"a.png]", false, "", ""},
        {"a.png[x]y", false, "", ""},
        {"a.png[x[y]]", false, "", ""},
    };
    for (const auto& c : cases) {
        std::string sheet, name;
        EXPECT_EQ(SpriteLibrary::SplitAddress(c.address, sheet, name), c.ok) << c.address;
        // The outputs are compared only after a successful split; what a refused address leaves in
        // them is not fixed here.
        if (c.ok) {
            EXPECT_EQ(sheet, c.sheet);
            EXPECT_EQ(name, c.name);
        }
    }
}

TEST_F(SpriteLibraryTest, PicturesSheetSpritesAndPlaceholders) {
    SpritePtr icon = library().Load("Icons/b_01.png");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->size, Vector2(128, 64));
    EXPECT_EQ(icon->texture, "Icons/b_01.png");
    EXPECT_EQ(icon->name, "b_01");
    EXPECT_EQ(library().Load("Icons/b_01.png"), icon); // shared: one read
    EXPECT_EQ(reads["Icons/b_01.png"], 1);

    SpritePtr tree = library().Load("Gameplay/tree.png");
    EXPECT_EQ(tree->pixelsPerUnit, 50);
    EXPECT_EQ(tree->pivot, Vector2(0.5f, 0));
    // Size over pixels per unit: 50 / 50 = 1 wide and 80 / 50 = 1.6 high.
    EXPECT_EQ(tree->WorldSize(), Vector2(1, 1.6f));

    SpritePtr stage = library().Load("Map_1_Foreground.png[1-2_0]");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->texture, "Map_1_Foreground.png");
    EXPECT_EQ(stage->rectPosition, Vector2(64, 0));
    EXPECT_EQ(stage->size, Vector2(64, 32));
    // The value is set once for the sheet, and its sprite takes it over.
    EXPECT_EQ(stage->pixelsPerUnit, 64);

    // Listed art that is not there yet: a generated placeholder, no texture.
    for (const char* address : {"Icons/i_99.png", "Gameplay/rock.png", "Map_2_Foreground.png[stone]"}) {
        SpritePtr p = library().Load(address);
        ASSERT_NE(p, nullptr) << address;
        EXPECT_TRUE(p->texture.empty());
        EXPECT_EQ(p->address, address);
    }
    EXPECT_EQ(library().Load("Map_2_Foreground.png[stone]")->name, "stone");
}

TEST_F(SpriteLibraryTest, MissesGiveNone) {
    // In order: no file, a name its sheet lacks, a sheet with no description, unreadable bytes, a
    // sprite of zero width, and two malformed addresses.
    for (const char* address : {"Gameplay/none.png", "Map_1_Foreground.png[9-9_9]", "Map_3_Foreground.png[x]",
                                "Gameplay/broken.png", "Map_1_Foreground.png[flat]", "bad[", ""}) {
        EXPECT_EQ(library().Load(address), nullptr) << address;
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "Gameplay/broken.png is not a readable PNG"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "has no size in its sheet"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Gameplay/none.png"), 0); // a plain miss is the caller's to report
}

TEST_F(SpriteLibraryTest, AsynchronousLoadsCompleteOnALaterFrameAndSkipDestroyedOwners) {
    SpritePtr got;
    bool missDelivered = false;
    // Starts at -1, which no frame count equals, so a callback that never ran cannot pass for one
    // on frame 0.
    int64_t deliveredAt = -1;
    library().LoadAsync("Icons/b_01.png", [&](SpritePtr s) {
        got = s;
        deliveredAt = engine.frameCount();
    });
    library().LoadAsync("Gameplay/none.png", [&](SpritePtr s) { missDelivered = s == nullptr; });
    GameObject* owner = GameObject::Create("owner");
    bool ownerCalled = false;
    // The picture exists, so if this callback stays silent the cause is its owner and not a miss.
    library().LoadAsync(
        "Icons/b_01.png", [&](SpritePtr) { ownerCalled = true; }, owner);
    Object::Destroy(owner); // going away: it gets nothing
    // Still null before a frame has run: the callback must not fire inside LoadAsync, even for a
    // picture that is there.
    EXPECT_EQ(got, nullptr);
    Frames(1);
    EXPECT_NE(got, nullptr);
    EXPECT_EQ(deliveredAt, 1);
    EXPECT_TRUE(missDelivered);
    EXPECT_FALSE(ownerCalled);
}

} // namespace
