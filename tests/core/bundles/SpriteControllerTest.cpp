// Pictures by id: icon and gameplay addresses, aliases (the first listing counts), misses, and the two
// loader components.
#include "core/bundles/SpriteController.h"
#include "core/bundles/SpriteLoader.h"
#include "data/ShippedContentFixture.h"
#include "engine/io/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Image.h"
#include "engine/world2d/SpriteLibrary.h"
#include "engine/world2d/SpriteRenderer.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <fstream>

using namespace game;

namespace {

// These tests ask a controller for pictures and check what comes back some frames later. The
// fixture registers four named pictures, so a test can tell by the address which one an id led to.
// A bare id such as "t_01" becomes "Icons/t_01.png", passes through the alias table if that was
// loaded, and reaches a callback. Aliases exist only once Initialize has read them, so the alias
// tests call it first. The last test goes through loader components instead, which take full
// addresses.
engine::SpritePtr Picture(const std::string& address) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->address = address;
    sprite->name = address;
    return sprite;
}

class SpriteControllerTest : public testsupport::NeedsShippedContent, public testsupport::EngineFixture {
protected:
    SpriteControllerTest() {
        for (const char* address :
             {"Icons/ss_001.png", "Icons/t_01.png", "Gameplay/boat.png", "Icons/b_01.png"})
            engine::SpriteLibrary::Current().Register(address, Picture(address));
    }

    engine::SpritePtr Icon(const std::string& id, const engine::Object* owner = nullptr) {
        engine::SpritePtr got;
        bool called = false;
        // The callback writes to locals of this helper, so the answer has to arrive within the two
        // frames stepped below.
        sprites.GetIconSprite(
            id, [&](engine::SpritePtr s) { got = std::move(s), called = true; }, owner);
        EXPECT_FALSE(called) << "delivered on a later frame";
        Frames(2);
        // Null stands both for a miss and for a callback that did not run. A test that must tell
        // them apart needs its own marker.
        return got;
    }

    SpriteController sprites;
};

TEST_F(SpriteControllerTest, ShippedAliasesLoadTheirTarget) {
    sprites.Initialize();
    ASSERT_FALSE(sprites.duplicateAssetKey.empty());
    EXPECT_EQ(sprites.TryGetDuplicateAssetKey("Icons/ss_002.png"), "Icons/ss_001.png");
    EXPECT_EQ(sprites.TryGetDuplicateAssetKey("Icons/none.png"), "Icons/none.png");
    // The fixture registers no picture for ss_002, so a picture here can come only by way of the
    // alias to ss_001.
    ASSERT_NE(Icon("ss_002"), nullptr);
    EXPECT_EQ(Icon("ss_002")->address, "Icons/ss_001.png");
}

TEST_F(SpriteControllerTest, TheFirstListingOfAnAddressCounts) {
    const auto root = std::filesystem::temp_directory_path() / "sprite-aliases";
    std::filesystem::create_directories(root);
    // The stream is a temporary: it is closed at the end of this statement, so the file is
    // complete before Initialize reads it.
    std::ofstream(root / "DuplicateAssetKey")
        << R"([{"duplicateAssetKey": "Icons/x.png", "sourceKey": "Icons/t_01.png"},
                                                   {"duplicateAssetKey": "Icons/x.png", "sourceKey": "Icons/b_01.png"}])";
    engine::Resources::SetContentRoot(root);
    sprites.Initialize();
    engine::Resources::SetContentRoot({});
    std::filesystem::remove_all(root);
    // The directory is already gone, so the answer comes from what Initialize kept. A table that
    // let later rows overwrite earlier ones would give b_01.
    EXPECT_EQ(sprites.TryGetDuplicateAssetKey("Icons/x.png"), "Icons/t_01.png");
}

TEST_F(SpriteControllerTest, MissesGiveNoneAndOnlyIconsLogTheId) {
    EXPECT_EQ(Icon("t_99"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "t_99"), 1);

    engine::SpritePtr boat;
    // The sentinel proves that the callback for "raft" ran with null; an untouched variable would
    // still hold a picture.
    engine::SpritePtr none = Picture("sentinel");
    sprites.GetGameplaySprite("boat", [&](engine::SpritePtr s) { boat = std::move(s); });
    sprites.GetGameplaySprite("raft", [&](engine::SpritePtr s) { none = std::move(s); });
    Frames(2);
    ASSERT_NE(boat, nullptr);
    EXPECT_EQ(boat->address, "Gameplay/boat.png");
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "raft"), 0);
}

TEST_F(SpriteControllerTest, AnOwnerDestroyedMeanwhileGetsNothing) {
    auto* owner = engine::GameObject::Create("Row");
    bool called = false;
    sprites.GetIconSprite(
        "t_01", [&](engine::SpritePtr) { called = true; }, owner);
    // The owner is alive when the request is made and goes before delivery. Three frames are one
    // more than Icon needs for an answer.
    engine::Object::Destroy(owner);
    Frames(3);
    EXPECT_FALSE(called);
}

TEST_F(SpriteControllerTest, TheLoaderShowsItsPictureTinted) {
    auto* icon = engine::GameObject::Create("Icon");
    auto* image = icon->AddComponent<engine::Image>();
    auto* loader = icon->AddComponent<SpriteLoader>();
    // The fields are set after AddComponent, so the loader must read them on a later frame and not
    // while it is being added.
    loader->sprite = "Icons/t_01.png";
    loader->color = engine::Color(1, 0, 0, 1);
    auto* mark = engine::GameObject::Create("Mark");
    auto* renderer = mark->AddComponent<engine::SpriteRenderer>();
    mark->AddComponent<SpriteLoader>()->sprite = "Gameplay/boat.png";
    Frames(3);
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->address, "Icons/t_01.png");
    EXPECT_EQ(image->color.g, 0);
    ASSERT_NE(renderer->sprite, nullptr);
    EXPECT_EQ(renderer->sprite->address, "Gameplay/boat.png");
}

} // namespace
