// Vector art through the texture cache: every shipped picture draws, pictures are drawn at the size shown
// and kept per size, and a sprite of an SVG file shows where and as large as it is drawn.
#include "RenderFixture.h"

#include "app/render/TextureCache.h"
#include "engine/io/Resources.h"
#include "engine/world2d/ArtTable.h"

#include <fstream>

using namespace engine;
using apptest::Near;

namespace {

// The percentage of pixels that are not fully transparent, rounded down: 11 of 400 give 2. It
// reads 32-bit pixels with alpha in the top byte, so the surface must have that layout.
int OpaqueShare(const SDL_Surface* s) {
    int opaque = 0;
    for (int y = 0; y < s->h; ++y) {
        // Rows are found by pitch, in bytes, because a surface may pad its rows beyond the width.
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            opaque += (row[x] >> 24) > 0 ? 1 : 0;
    }
    // An empty surface gives 0 instead of dividing by zero. The product fits an int up to about 21
    // million opaque pixels.
    return opaque * 100 / std::max(1, s->w * s->h);
}

class DrawnArtTest : public apptest::RenderFixture {
protected:
    void WriteSvg(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a cache reads it.
        std::ofstream(contentDir_ / name) << text;
    }
    // Made on first use and kept for the test. A test uses either this or Draw, not both: each
    // creates its own helpers only while target_ is unset, so the second one called would find
    // target_ there and leave its cache_ or renderer_ null.
    game::TextureCache& Cache() {
        if (!target_) {
            target_ = std::make_unique<game::OffscreenTarget>(kSize, kSize);
            EXPECT_TRUE(target_->ok()) << target_->error();
            cache_ = std::make_unique<game::TextureCache>(target_->renderer(), nullptr, contentDir_.string(),
                                                          true);
        }
        return *cache_;
    }
    // Destroyed before the base's destructor runs, and so before the target whose renderer it
    // draws with.
    std::unique_ptr<game::TextureCache> cache_;
};

TEST_F(DrawnArtTest, EveryShippedPictureDrawsAtItsOwnSize) {
    // This test reads the real content folder, not the fixture's temporary one, so it needs its
    // own cache rather than Cache().
    const auto root = Resources::FindContentRoot();
    ASSERT_TRUE(root.root) << "no shipped content";
    std::ifstream in(*root.root / ArtTable::kPath);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto table = ArtTable::Parse(text, error);
    ASSERT_TRUE(table) << error;
    target_ = std::make_unique<game::OffscreenTarget>(kSize, kSize);
    // A local, so it goes at the end of the test while target_ still exists.
    game::TextureCache cache(target_->renderer(), nullptr, root.root->string(), true);
    for (const auto& [address, picture] : table->pictures()) {
        const std::string file = std::string(ArtTable::kFolder) + picture.file;
        std::ifstream svg(*root.root / file);
        const std::string document((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
        // The size comes from the SVG text itself, so each picture is asked for at its natural
        // size and the drawn texture can be compared with it.
        const auto size = ArtTable::SvgSize(document);
        ASSERT_TRUE(size) << file;
        const int w = static_cast<int>(size->x), h = static_cast<int>(size->y);
        // A null result means the file could not be drawn; the address in the message tells which
        // table entry to look at.
        const game::CachedTexture* drawn = cache.ForDrawn(file, game::Shade::Normal, w, h);
        ASSERT_NE(drawn, nullptr) << address << ": " << file << " does not draw";
        EXPECT_TRUE(drawn->drawn);
        EXPECT_NEAR(drawn->width, w, 1) << file;
        EXPECT_NEAR(drawn->height, h, 1) << file;
        // A picture that drew nothing (shapes the loader does not know) is as bad as a missing one.
        EXPECT_GE(OpaqueShare(drawn->pixels), 3) << file << " draws almost nothing";
    }
}

TEST_F(DrawnArtTest, PicturesAreDrawnAtTheShownSizeAndKeptPerSize) {
    WriteSvg("disc.svg",
             R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">
<circle cx="10" cy="10" r="10" fill="#ff0000"/></svg>)");
    auto sprite = MakeSprite("Test/disc.png", 20, "disc.svg");
    game::TextureCache& cache = Cache();
    const game::CachedTexture* small = cache.ForSprite(*sprite, game::Shade::Normal, 40, 40);
    const game::CachedTexture* large = cache.ForSprite(*sprite, game::Shade::Normal, 160, 160);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(small->width, 40);
    EXPECT_EQ(large->width, 160);
    // The same pointer, not merely an equal picture: a size already drawn is found again, and the
    // count below stays at two after three requests.
    EXPECT_EQ(cache.ForSprite(*sprite, game::Shade::Normal, 40, 40), small);
    EXPECT_EQ(cache.drawnCount(), 2u);
    // Not given a size, the picture draws at its own.
    EXPECT_EQ(cache.ForSprite(*sprite, game::Shade::Normal)->width, 20);
    // A grey picture is its own texture.
    EXPECT_NE(cache.ForSprite(*sprite, game::Shade::Grey, 40, 40), small);

    // Sizes not shown for a while are let go.
    for (int i = 0; i <= game::TextureCache::kDrawnFramesKept + 1; ++i)
        cache.EndFrame();
    // The loop ends kDrawnFramesKept + 2 frames without a request, enough for every size and shade
    // to go. The pointers taken above must not be followed from here on.
    EXPECT_EQ(cache.drawnCount(), 0u);
}

TEST_F(DrawnArtTest, StepsOfTheWindowStayWithinASixteenthOfTheShownSize) {
    for (const int shown : {1, 15, 16, 17, 33, 100, 257, 1000, 2047}) {
        // Without the exact flag a size may be rounded up, so that a slowly changing size does not
        // need a new texture for every pixel. For 100 the result may be 100 to 106; for 15, where
        // a sixteenth rounds down to 0, one extra pixel is still allowed.
        const int stepped = game::TextureCache::DrawnSize(shown, false);
        EXPECT_GE(stepped, shown);
        EXPECT_LE(stepped, shown + std::max(1, shown / 16)) << shown;
        // With the flag set the size is kept as it is, up to the limit checked below.
        EXPECT_EQ(game::TextureCache::DrawnSize(shown, true), shown);
    }
    EXPECT_EQ(game::TextureCache::DrawnSize(100000, true), game::TextureCache::kDrawnLimit);
    // A size of zero still gives one pixel, so no empty texture is asked for.
    EXPECT_EQ(game::TextureCache::DrawnSize(0, false), 1);
}

TEST_F(DrawnArtTest, AnSvgSpriteShowsWhereItIsDrawnInItsColours) {
    WriteSvg("half.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">
<rect x="0" y="0" width="5" height="10" fill="#ff0000"/><rect x="5" y="0" width="5" height="10" fill="#0000ff"/></svg>)");
    MakeCamera(Color::black());
    auto sprite = MakeSprite("Test/half.png", 10, "half.svg");
    sprite->pixelsPerUnit = 10; // one world unit: 100 pixels on screen
    MakeSpriteAt("Half", {0, 0}, sprite, Color::white());
    Draw();
    // The sprite is centred on the origin and spans -0.5 to 0.5, so red fills the left half and
    // blue the right. The point at 0.75 lies outside it and shows the background.
    EXPECT_TRUE(Near(AtWorld({-0.25f, 0}), Color(1, 0, 0)));
    EXPECT_TRUE(Near(AtWorld({0.25f, 0}), Color(0, 0, 1)));
    EXPECT_TRUE(Near(AtWorld({0.75f, 0}), Color::black()));
    // Drawn for the 100 pixels it covers, not scaled up from its own 10.
    EXPECT_TRUE(Near(AtWorld({-0.02f, 0.3f}), Color(1, 0, 0), 40));
    // These points lie about two screen pixels from the border between the colours. Enlarged from
    // 10 pixels, each source pixel would cover 10 on screen and smoothing would mix red and blue
    // here; the tolerance of 40 leaves room only for a slight blend.
    EXPECT_TRUE(Near(AtWorld({0.02f, 0.3f}), Color(0, 0, 1), 40));
}

} // namespace
