// The textures one SDL renderer draws with: art files from content (PNG as they are, SVG drawn at the size
// they are shown), their grey forms, placeholders for missing art, and rendered text runs.
#pragma once

#include "engine/world2d/Sprite.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace game {

class FontLibrary;

enum class Shade { Normal, Grey };

struct CachedTexture {
    SDL_Texture* texture = nullptr;
    SDL_Surface* pixels = nullptr; // the same picture in memory, kept only for software drawing
    int width = 0;
    int height = 0;
    bool placeholder = false;
    bool drawn = false; // rasterised from a vector file: the whole texture is the sprite, at any size
    mutable int64_t lastUsed = 0; // the frame a drawn picture was last asked for
};

class TextureCache {
public:
    // Text textures not drawn for this many frames are freed (a counter that changes every second would
    // otherwise fill memory).
    static constexpr int kTextFramesKept = 120;

    // Scaled copies for software drawing not used for this many frames are freed (a zoom makes new sizes
    // every frame).
    static constexpr int kScaledFramesKept = 30;
    // Vector pictures drawn at a size that was not shown for this many frames are freed.
    static constexpr int kDrawnFramesKept = 120;
    // The largest side a vector picture is drawn at; larger pictures are scaled up from it.
    static constexpr int kDrawnLimit = 2048;

    // With `keepPixels`, every picture also stays in memory for SoftwareCopy (software drawing).
    TextureCache(SDL_Renderer* renderer, FontLibrary* fonts, std::string contentDir, bool keepPixels = false);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The file a sprite comes from: its texture (absolute, or under the content folder), else its address
    // when that names a PNG under the content folder. Empty when there is none on disk.
    const std::string& ResolveFile(const engine::Sprite& sprite);
    std::string ResolvePath(const std::string& pathOrAddress);

    // The sprite's art when its file exists, else its placeholder at the sprite's pixel size. Never none
    // unless the renderer itself fails. Vector art is drawn for `shownWidth` x `shownHeight` output
    // pixels (the sprite's own size when not given); see DrawnSize.
    const CachedTexture* ForSprite(const engine::Sprite& sprite, Shade shade, int shownWidth = 0,
                                   int shownHeight = 0);
    // A vector file (absolute or under the content folder) drawn at a size; none when it cannot be read.
    const CachedTexture* ForDrawn(const std::string& pathOrAddress, Shade shade, int width, int height);
    // The size a vector picture is drawn at for a shown size: exactly that with `exact` (a still picture),
    // else rounded up to one of a few steps per doubling, so a zoom draws anew only now and then.
    static int DrawnSize(int shown, bool exact);
    static bool IsVectorFile(const std::string& path);
    // A whole picture file (absolute or under the content folder); none when it cannot be read.
    const CachedTexture* ForFile(const std::string& pathOrAddress, Shade shade);
    // The placeholder of an address at a size (markers for skeletons and pictures that are missing).
    const CachedTexture* ForPlaceholder(const std::string& address, int width, int height, Shade shade);
    // One run of text in white (tinted when drawn); none for empty text or without a font.
    const CachedTexture* ForText(const std::string& utf8, int pixelSize, bool bold, bool italic);

    // Software drawing: a part of a picture scaled (and mirrored) to exactly `width` x `height` pixels
    // with the tint (r, g, b, a bytes packed as 0xRRGGBBAA) multiplied in, run-length encoded so opaque
    // runs copy and clear runs are skipped. None without kept pixels.
    static constexpr std::size_t kScaledLimit = 4096;
    SDL_Surface* SoftwareCopy(const CachedTexture& texture, int srcX, int srcY, int srcW, int srcH, int width,
                              int height, bool flipX, bool flipY, uint32_t tint);

    // Counts a drawn frame and frees the text textures that were not used for a while.
    void EndFrame();
    std::size_t textCount() const { return texts_.size(); }
    std::size_t drawnCount() const { return drawn_.size(); }
    // Vector pictures are drawn at exactly the size shown (screenshots, software drawing) or at stepped
    // sizes (the window, where zooms change sizes every frame). Exact by default with kept pixels.
    void SetExactDrawnSizes(bool exact) { exactDrawn_ = exact; }

private:
    struct TextEntry {
        CachedTexture texture;
        int64_t lastUsed = 0;
    };
    const CachedTexture* FindForSprite(const engine::Sprite& sprite, Shade shade, int shownWidth,
                                       int shownHeight);
    const CachedTexture* Upload(SDL_Surface* surface, Shade shade, bool placeholder,
                                std::map<std::string, CachedTexture>& into, const std::string& key);

    void FreeTexture(CachedTexture& texture);
    struct ScaledEntry {
        SDL_Surface* surface = nullptr;
        int64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    FontLibrary* fonts_;
    bool keepPixels_ = false;
    std::map<std::tuple<const SDL_Surface*, int, int, int, int, int, int, int, uint32_t>, ScaledEntry>
        scaled_;
    std::string contentDir_;
    int64_t frame_ = 0;
    std::map<std::string, CachedTexture> files_;        // key: shade + path; a failed file has no texture
    std::map<std::string, CachedTexture> placeholders_; // key: shade + address + size
    std::map<std::tuple<std::string, int, bool, bool>, TextEntry> texts_;
    std::unordered_map<std::string, std::string> resolved_; // sprite file look-ups, hits and misses
    std::map<std::string, CachedTexture> drawn_;            // key: shade + size + path
    std::unordered_map<std::string, std::string> svgTexts_; // vector files read once; empty: unreadable
    bool exactDrawn_ = false;
    // The picture last found for a sprite object, checked against its fields (a freed sprite's memory
    // may hold another one later): most frames draw the same sprites again.
    struct SpriteMemo {
        std::string texture, address;
        engine::Vector2 size;
        int shownWidth = 0, shownHeight = 0;
        const CachedTexture* result = nullptr;
    };
    std::unordered_map<uintptr_t, SpriteMemo> spriteMemo_;
};

} // namespace game
