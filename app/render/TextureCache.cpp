// Textures are made once per renderer and kept; look-ups that miss on disk are remembered too, so a
// missing picture costs no file access per frame.
#include "app/render/TextureCache.h"

#include "app/render/FontLibrary.h"
#include "app/render/Placeholder.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace game {

namespace {

// Compares the last four characters in lower case, so "a.PNG" passes. The lambda takes an unsigned
// char because tolower is undefined for negative char values.
bool EndsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".png";
}

// Only the path's side is lowered, so `tail` must be given in lower case or it can never match a
// letter.
bool EndsWith(const std::string& path, std::string_view tail) {
    if (path.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(path[path.size() - tail.size() + i])) != tail[i])
            return false;
    }
    return true;
}

// The error_code overload turns a failed look-up into false instead of an exception. A folder is
// not a regular file and gives false too.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Luma of each pixel in place (the surface is ARGB8888), alpha kept: the grey material.
void MakeGrey(SDL_Surface* surface) {
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped in bytes by the pitch, which may be larger than four times the width.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const uint32_t p = row[x];
            const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // The weights add up to 256, so the shift divides by their sum and the result stays
            // within a byte: white gives 255, pure red 255 * 77 >> 8 = 76.
            const uint32_t l = (r * 77 + g * 150 + b * 29) >> 8;
            row[x] = (p & 0xFF000000u) | (l << 16) | (l << 8) | l;
        }
    }
    SDL_UnlockSurface(surface);
}

// Opens the cache keys, so the grey and the normal form of one picture live as separate entries in
// the same map.
const char* ShadeKey(Shade shade) {
    return shade == Shade::Grey ? "g|" : "n|";
}

} // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, FontLibrary* fonts, std::string contentDir,
                           bool keepPixels)
    : renderer_(renderer)
    , fonts_(fonts)
    , keepPixels_(keepPixels)
    , contentDir_(std::move(contentDir))
    , exactDrawn_(keepPixels) {}

// Run this while the renderer still exists: SDL destroys a renderer's textures along with it, and
// the textures here would then be destroyed twice. The sprite memo only borrows pointers into
// these maps, so it has nothing to free.
TextureCache::~TextureCache() {
    for (auto& [key, entry] : scaled_)
        SDL_FreeSurface(entry.surface);
    for (auto* map : {&files_, &placeholders_}) {
        for (auto& [key, entry] : *map) {
            if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
            if (entry.pixels != nullptr) SDL_FreeSurface(entry.pixels);
        }
    }
    for (auto& [key, entry] : drawn_)
        FreeTexture(entry);
    for (auto& [key, entry] : texts_) {
        if (entry.texture.texture != nullptr) SDL_DestroyTexture(entry.texture.texture);
    }
}

// Resetting the entry makes a second call harmless. It leaves scaled copies and memo entries that
// refer to this picture alone; EndFrame drops those itself.
void TextureCache::FreeTexture(CachedTexture& texture) {
    if (texture.texture != nullptr) SDL_DestroyTexture(texture.texture);
    if (texture.pixels != nullptr) SDL_FreeSurface(texture.pixels);
    texture = {};
}

bool TextureCache::IsVectorFile(const std::string& path) {
    return EndsWith(path, ".svg");
}

int TextureCache::DrawnSize(int shown, bool exact) {
    shown = std::clamp(shown, 1, kDrawnLimit);
    if (exact || shown <= 16) return shown;
    // Steps of at most a sixteenth: 16..32 by 1, 32..64 by 2, 64..128 by 4...
    int step = 1;
    // Each halving down to below 32 doubles the step. For 101 the values 101 and 50 give step 4,
    // and the result is 104; for 1500 six halvings give step 64 and 1536.
    for (int v = shown; v >= 32; v /= 2)
        step *= 2;
    return std::min(kDrawnLimit, (shown + step - 1) / step * step);
}

// An absolute path is only checked for existence; anything else is joined to the content folder.
// The test for ".." looks at the whole text, so a name with two dots in a row inside it finds
// nothing either.
std::string TextureCache::ResolvePath(const std::string& pathOrAddress) {
    if (pathOrAddress.empty()) return {};
    if (std::filesystem::path(pathOrAddress).is_absolute()) return IsFile(pathOrAddress) ? pathOrAddress : "";
    // An address never climbs out of the content folder.
    if (pathOrAddress.find("..") != std::string::npos) return {};
    const std::string inContent = contentDir_ + "/" + pathOrAddress;
    return IsFile(inContent) ? inContent : "";
}

// The newline keeps the two parts of the key apart, so "ab" + "c" and "a" + "bc" stay different. A
// miss is stored as an empty string, and a file added later is not noticed. The returned reference
// survives further insertions, as unordered_map does not move its elements.
const std::string& TextureCache::ResolveFile(const engine::Sprite& sprite) {
    const std::string key = sprite.texture + "\n" + sprite.address;
    if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
    std::string found = ResolvePath(sprite.texture);
    if (found.empty()) {
        std::string address = sprite.address;
        // A bracketed suffix is not part of the file name: "ui/icons.png[3]" is looked up as
        // "ui/icons.png".
        if (const auto open = address.find('['); open != std::string::npos) address.resize(open);
        if (EndsWithPng(address)) found = ResolvePath(address);
    }
    return resolved_.emplace(key, found).first->second;
}

// Takes over `surface` and frees it on every path. A null surface or a failed step still stores an
// entry without a texture, which is how callers remember failures. Callers look the key up first,
// because emplace would keep an existing entry and lose the new texture. The returned pointer
// stays valid until that map entry is erased.
const CachedTexture* TextureCache::Upload(SDL_Surface* surface, Shade shade, bool placeholder,
                                          std::map<std::string, CachedTexture>& into,
                                          const std::string& key) {
    CachedTexture entry;
    if (surface != nullptr) {
        // The fixed format is what MakeGrey and the tinting in SoftwareCopy rely on when they pick
        // channels by bit position.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (argb != nullptr) {
            // Greying comes before the texture is made, so the texture and any kept pixels show
            // the same picture.
            if (shade == Shade::Grey) MakeGrey(argb);
            entry.texture = SDL_CreateTextureFromSurface(renderer_, argb);
            entry.width = argb->w;
            entry.height = argb->h;
            entry.placeholder = placeholder;
            if (entry.texture != nullptr) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            // The entry owns the surface only when it is kept; otherwise it is freed here, since
            // the texture has its own copy of the pixels.
            if (keepPixels_ && entry.texture != nullptr)
                entry.pixels = argb;
            else
                SDL_FreeSurface(argb);
        }
    }
    auto [it, added] = into.emplace(key, entry);
    return it->second.texture != nullptr ? &it->second : nullptr;
}

// The key is the text as passed, not the resolved path, so two spellings of one file load twice. A
// missing file is remembered silently; only one that exists but cannot be decoded is logged, once
// per shade. Entries stay until the cache is destroyed.
const CachedTexture* TextureCache::ForFile(const std::string& pathOrAddress, Shade shade) {
    const std::string key = ShadeKey(shade) + pathOrAddress;
    if (auto it = files_.find(key); it != files_.end()) return it->second.texture ? &it->second : nullptr;
    const std::string path = ResolvePath(pathOrAddress);
    SDL_Surface* surface = path.empty() ? nullptr : IMG_Load(path.c_str());
    if (!path.empty() && surface == nullptr) {
        engine::Log::Warning("TextureCache: cannot read " + path + " (" + IMG_GetError() +
                             "); a placeholder shows");
    }
    return Upload(surface, shade, false, files_, key);
}

const CachedTexture* TextureCache::ForDrawn(const std::string& pathOrAddress, Shade shade, int width,
                                            int height) {
    width = std::clamp(width, 1, kDrawnLimit);
    height = std::clamp(height, 1, kDrawnLimit);
    // Built after clamping, so all requests beyond the limit share one entry. A 64 by 32 picture
    // has a key such as "n|64x32|a.svg".
    const std::string key = std::string(ShadeKey(shade)) + std::to_string(width) + "x" +
                            std::to_string(height) + "|" + pathOrAddress;
    if (auto it = drawn_.find(key); it != drawn_.end()) {
        // Failed entries are refreshed as well, so a failure is not tried again while it keeps
        // being asked for.
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    // The source text is kept by path alone, so another size or shade costs a new drawing but no
    // disk access. EndFrame does not free these texts.
    auto text = svgTexts_.find(pathOrAddress);
    if (text == svgTexts_.end()) {
        std::string bytes;
        const std::string path = ResolvePath(pathOrAddress);
        if (SDL_RWops* file = path.empty() ? nullptr : SDL_RWFromFile(path.c_str(), "rb")) {
            const Sint64 size = SDL_RWsize(file);
            // A negative size means SDL could not tell it. The upper bound of 16 MiB also keeps
            // the later cast to int in range.
            if (size > 0 && size < (Sint64{1} << 24)) {
                bytes.resize(static_cast<std::size_t>(size));
                if (SDL_RWread(file, bytes.data(), 1, bytes.size()) != bytes.size()) bytes.clear();
            }
            SDL_RWclose(file);
        }
        if (bytes.empty())
            engine::Log::Warning("TextureCache: cannot read " + pathOrAddress + "; a placeholder shows");
        text = svgTexts_.emplace(pathOrAddress, std::move(bytes)).first;
    }
    SDL_Surface* surface = nullptr;
    if (!text->second.empty()) {
        // The stream reads straight from the stored string without copying it, so the string must
        // stay in place until the stream is closed.
        SDL_RWops* source = SDL_RWFromConstMem(text->second.data(), static_cast<int>(text->second.size()));
        surface = source ? IMG_LoadSizedSVG_RW(source, width, height) : nullptr;
        if (source) SDL_RWclose(source);
        if (surface == nullptr)
            engine::Log::Warning("TextureCache: cannot draw " + pathOrAddress + " (" + IMG_GetError() + ")");
    }
    const CachedTexture* texture = Upload(surface, shade, false, drawn_, key);
    // Upload has just stored this key, even after a failure, so this finds the same entry that
    // `texture` points to. Without the frame stamp the entry would count as last used in frame 0
    // and could be freed at the end of this very frame.
    CachedTexture& entry = drawn_[key];
    entry.drawn = true;
    entry.lastUsed = frame_;
    return texture;
}

// The picture may be smaller or larger than asked, as its sides are held to 4..512; the caller has
// to scale it.
const CachedTexture* TextureCache::ForPlaceholder(const std::string& address, int width, int height,
                                                  Shade shade) {
    width = std::clamp(width, 4, 512);
    height = std::clamp(height, 4, 512);
    const std::string key =
        std::string(ShadeKey(shade)) + std::to_string(width) + "x" + std::to_string(height) + "|" + address;
    if (auto it = placeholders_.find(key); it != placeholders_.end()) {
        return it->second.texture ? &it->second : nullptr;
    }
    return Upload(Placeholder::MakeSurface(address, width, height, fonts_), shade, true, placeholders_, key);
}

const CachedTexture* TextureCache::ForSprite(const engine::Sprite& sprite, Shade shade, int shownWidth,
                                             int shownHeight) {
    if (IsVectorFile(sprite.texture)) {
        // A size that is not finite cannot be rounded to an int, so 100 stands in for it.
        const auto own = [](float v) { return std::isfinite(v) ? static_cast<int>(std::lround(v)) : 100; };
        if (shownWidth <= 0 || shownHeight <= 0)
            shownWidth = own(sprite.size.x), shownHeight = own(sprite.size.y);
        // Rounding before the memo is compared lets nearby sizes share a hit: with stepped sizes,
        // 101 and 104 both become 104.
        shownWidth = DrawnSize(shownWidth, exactDrawn_);
        shownHeight = DrawnSize(shownHeight, exactDrawn_);
    } else {
        shownWidth = shownHeight = 0; // bitmaps and placeholders have one size
    }
    // Doubling the address frees the lowest bit for the shade, so one sprite has two memo slots.
    const uintptr_t memoKey = reinterpret_cast<uintptr_t>(&sprite) * 2 + (shade == Shade::Grey ? 1 : 0);
    SpriteMemo& memo = spriteMemo_[memoKey];
    // The fields are compared because a sprite can change in place. A new slot has no result and
    // so falls through to the full search.
    if (memo.result != nullptr && memo.address == sprite.address && memo.texture == sprite.texture &&
        memo.size == sprite.size && memo.shownWidth == shownWidth && memo.shownHeight == shownHeight) {
        // A hit skips ForDrawn, so the stamp is renewed here; otherwise EndFrame would free a
        // picture that is on screen every frame.
        memo.result->lastUsed = frame_;
        return memo.result;
    }
    const CachedTexture* found = FindForSprite(sprite, shade, shownWidth, shownHeight);
    memo = {sprite.texture, sprite.address, sprite.size, shownWidth, shownHeight, found};
    // Clearing is harmless to `found`, which points into the picture maps, but `memo` must not be
    // used after it.
    if (spriteMemo_.size() > 65536) spriteMemo_.clear(); // sprites made and dropped by the thousand
    return found;
}

// A size above zero selects vector drawing, zero a whole bitmap. Art that exists but fails to load
// falls through to the placeholder, labelled by the address or, without one, by the sprite's name.
const CachedTexture* TextureCache::FindForSprite(const engine::Sprite& sprite, Shade shade, int shownWidth,
                                                 int shownHeight) {
    const std::string& file = ResolveFile(sprite);
    if (!file.empty() && shownWidth > 0) {
        if (const CachedTexture* art = ForDrawn(file, shade, shownWidth, shownHeight)) return art;
    } else if (!file.empty()) {
        if (const CachedTexture* art = ForFile(file, shade)) return art;
    }
    const auto size = [](float v) { return std::isfinite(v) ? static_cast<int>(std::lround(v)) : 100; };
    const std::string& name = sprite.address.empty() ? sprite.name : sprite.address;
    return ForPlaceholder(name, size(sprite.size.x), size(sprite.size.y), shade);
}

// Sizes are clamped before the key is made, so out-of-range requests share an entry. A failed
// rendering is stored too and tried again only after the entry has expired. Expiry in EndFrame
// also means callers should ask anew each frame instead of keeping the pointer.
const CachedTexture* TextureCache::ForText(const std::string& utf8, int pixelSize, bool bold, bool italic) {
    if (utf8.empty() || fonts_ == nullptr) return nullptr;
    pixelSize = std::clamp(pixelSize, FontLibrary::kMinPixelSize, FontLibrary::kMaxPixelSize);
    const auto key = std::make_tuple(utf8, pixelSize, bold, italic);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture.texture ? &it->second.texture : nullptr;
    }
    TextEntry entry;
    entry.lastUsed = frame_;
    if (TTF_Font* font = fonts_->Get(pixelSize, bold, italic)) {
        if (SDL_Surface* surface =
                TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255})) {
            entry.texture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            entry.texture.width = surface->w;
            entry.texture.height = surface->h;
            if (entry.texture.texture) SDL_SetTextureBlendMode(entry.texture.texture, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(surface);
        }
    }
    auto [it, added] = texts_.emplace(key, entry);
    return it->second.texture.texture ? &it->second.texture : nullptr;
}

// The cache owns the result, so the caller must not free it or hold it across frames. Steps run in
// a fixed order: scale, tint, mirror, then set up blending and encoding.
SDL_Surface* TextureCache::SoftwareCopy(const CachedTexture& texture, int srcX, int srcY, int srcW, int srcH,
                                        int width, int height, bool flipX, bool flipY, uint32_t tint) {
    if (texture.pixels == nullptr || width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return nullptr;
    const auto key = std::make_tuple(static_cast<const SDL_Surface*>(texture.pixels), srcX, srcY, srcW, srcH,
                                     width, height, (flipX ? 1 : 0) | (flipY ? 2 : 0), tint);
    if (auto it = scaled_.find(key); it != scaled_.end()) {
        it->second.lastUsed = frame_;
        return it->second.surface;
    }
    // When all copies belong to this frame nothing is removed, and the map grows past the limit.
    if (scaled_.size() >= kScaledLimit) {
        // Many sizes or tints at once (a zoom, a colour tween over many pieces): keep this frame's only.
        std::erase_if(scaled_, [this](auto& entry) {
            if (entry.second.lastUsed == frame_) return false;
            SDL_FreeSurface(entry.second.surface);
            return true;
        });
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out == nullptr) return nullptr;
    SDL_Rect from{srcX, srcY, srcW, srcH};
    SDL_Rect to{0, 0, width, height};
    // Equal sizes need no resampling. Blending is switched off so that the alpha values are copied
    // as they are instead of being mixed into the empty target.
    if (srcW == width && srcH == height) {
        SDL_SetSurfaceBlendMode(texture.pixels, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(texture.pixels, &from, out, &to);
    } else {
        SDL_SoftStretchLinear(texture.pixels, &from, out, &to);
    }
    // Opaque white would leave every channel unchanged, so the pass is skipped.
    if (tint != 0xFFFFFFFFu) {
        const uint32_t tr = tint >> 24, tg = (tint >> 16) & 0xFF, tb = (tint >> 8) & 0xFF, ta = tint & 0xFF;
        SDL_LockSurface(out);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
            for (int x = 0; x < width; ++x) {
                const uint32_t p = row[x];
                // Adding 127 rounds to the nearest value: 150 * 200 / 255 is 117.6 and gives 118.
                // The tint has alpha in its lowest byte, the pixel in its highest.
                const uint32_t a = ((p >> 24) * ta + 127) / 255, r = (((p >> 16) & 0xFF) * tr + 127) / 255;
                const uint32_t g = (((p >> 8) & 0xFF) * tg + 127) / 255, b = ((p & 0xFF) * tb + 127) / 255;
                row[x] = (a << 24) | (r << 16) | (g << 8) | b;
            }
        }
        SDL_UnlockSurface(out);
    }
    if (flipX || flipY) {
        SDL_LockSurface(out);
        auto* base = static_cast<uint8_t*>(out->pixels);
        auto row = [&](int y) { return reinterpret_cast<uint32_t*>(base + y * out->pitch); };
        if (flipX) {
            for (int y = 0; y < height; ++y)
                std::reverse(row(y), row(y) + width);
        }
        if (flipY) {
            // Stopping at half the height swaps each pair once; with 5 rows, 0 and 4 then 1 and 3
            // change places and row 2 stays.
            for (int y = 0; y < height / 2; ++y)
                std::swap_ranges(row(y), row(y) + width, row(height - 1 - y));
        }
        SDL_UnlockSurface(out);
    }
    SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_BLEND);
    // Set after the last pixel write, because an encoded surface no longer holds plain rows that
    // can be edited directly.
    SDL_SetSurfaceRLE(out, 1);
    scaled_.emplace(key, ScaledEntry{out, frame_});
    return out;
}

// Call once per drawn frame, after drawing, as it frees pictures that earlier calls returned. An
// entry goes when its age exceeds the limit: a vector picture last used in frame 10 survives frame
// 130 and is freed at 131.
void TextureCache::EndFrame() {
    ++frame_;
    bool freedDrawn = false;
    for (auto it = drawn_.begin(); it != drawn_.end();) {
        if (frame_ - it->second.lastUsed > kDrawnFramesKept) {
            // Scaled copies are keyed by their source's pixels, which a later picture may reuse.
            const SDL_Surface* pixels = it->second.pixels;
            std::erase_if(scaled_, [pixels](auto& scaled) {
                if (std::get<0>(scaled.first) != pixels || pixels == nullptr) return false;
                SDL_FreeSurface(scaled.second.surface);
                return true;
            });
            FreeTexture(it->second);
            it = drawn_.erase(it);
            freedDrawn = true;
        } else {
            ++it;
        }
    }
    // Memo slots hold raw pointers into `drawn_` and do not record which entry they use, so all
    // are dropped once any entry is freed.
    if (freedDrawn) spriteMemo_.clear();
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (frame_ - it->second.lastUsed > kScaledFramesKept) {
            SDL_FreeSurface(it->second.surface);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextFramesKept) {
            if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace game
