// Textures are made once per renderer and kept; look-ups that miss on disk are remembered too, so a
// missing picture costs no file access per frame.
#include "app/render/TextureCache.h"

#include "app/render/FontLibrary.h"
#include "app/render/Placeholder.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace game {

namespace {

bool EndsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".png";
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Luma of each pixel in place (the surface is ARGB8888), alpha kept: the grey material.
void MakeGrey(SDL_Surface* surface) {
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const uint32_t p = row[x];
            const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            const uint32_t l = (r * 77 + g * 150 + b * 29) >> 8;
            row[x] = (p & 0xFF000000u) | (l << 16) | (l << 8) | l;
        }
    }
    SDL_UnlockSurface(surface);
}

const char* ShadeKey(Shade shade) { return shade == Shade::Grey ? "g|" : "n|"; }

} // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, FontLibrary* fonts, std::string contentDir)
    : renderer_(renderer), fonts_(fonts), contentDir_(std::move(contentDir)) {}

TextureCache::~TextureCache() {
    for (auto* map : {&files_, &placeholders_}) {
        for (auto& [key, entry] : *map) {
            if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
        }
    }
    for (auto& [key, entry] : texts_) {
        if (entry.texture.texture != nullptr) SDL_DestroyTexture(entry.texture.texture);
    }
}

std::string TextureCache::ResolvePath(const std::string& pathOrAddress) {
    if (pathOrAddress.empty()) return {};
    if (std::filesystem::path(pathOrAddress).is_absolute()) return IsFile(pathOrAddress) ? pathOrAddress : "";
    // An address never climbs out of the content folder.
    if (pathOrAddress.find("..") != std::string::npos) return {};
    const std::string inContent = contentDir_ + "/" + pathOrAddress;
    return IsFile(inContent) ? inContent : "";
}

std::string TextureCache::ResolveFile(const engine::Sprite& sprite) {
    const std::string key = sprite.texture + "\n" + sprite.address;
    if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
    std::string found = ResolvePath(sprite.texture);
    if (found.empty()) {
        std::string address = sprite.address;
        if (const auto open = address.find('['); open != std::string::npos) address.resize(open);
        if (EndsWithPng(address)) found = ResolvePath(address);
    }
    resolved_.emplace(key, found);
    return found;
}

const CachedTexture* TextureCache::Upload(SDL_Surface* surface, Shade shade, bool placeholder,
                                          std::map<std::string, CachedTexture>& into, const std::string& key) {
    CachedTexture entry;
    if (surface != nullptr) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (argb != nullptr) {
            if (shade == Shade::Grey) MakeGrey(argb);
            entry.texture = SDL_CreateTextureFromSurface(renderer_, argb);
            entry.width = argb->w;
            entry.height = argb->h;
            entry.placeholder = placeholder;
            if (entry.texture != nullptr) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(argb);
        }
    }
    auto [it, added] = into.emplace(key, entry);
    return it->second.texture != nullptr ? &it->second : nullptr;
}

const CachedTexture* TextureCache::ForFile(const std::string& pathOrAddress, Shade shade) {
    const std::string key = ShadeKey(shade) + pathOrAddress;
    if (auto it = files_.find(key); it != files_.end()) return it->second.texture ? &it->second : nullptr;
    const std::string path = ResolvePath(pathOrAddress);
    SDL_Surface* surface = path.empty() ? nullptr : IMG_Load(path.c_str());
    if (!path.empty() && surface == nullptr) {
        engine::Log::Warning("TextureCache: cannot read " + path + " (" + IMG_GetError() + "); a placeholder shows");
    }
    return Upload(surface, shade, false, files_, key);
}

const CachedTexture* TextureCache::ForPlaceholder(const std::string& address, int width, int height, Shade shade) {
    width = std::clamp(width, 4, 512);
    height = std::clamp(height, 4, 512);
    const std::string key =
        std::string(ShadeKey(shade)) + std::to_string(width) + "x" + std::to_string(height) + "|" + address;
    if (auto it = placeholders_.find(key); it != placeholders_.end()) {
        return it->second.texture ? &it->second : nullptr;
    }
    return Upload(Placeholder::MakeSurface(address, width, height, fonts_), shade, true, placeholders_, key);
}

const CachedTexture* TextureCache::ForSprite(const engine::Sprite& sprite, Shade shade) {
    const std::string file = ResolveFile(sprite);
    if (!file.empty()) {
        if (const CachedTexture* art = ForFile(file, shade)) return art;
    }
    const auto size = [](float v) { return std::isfinite(v) ? static_cast<int>(std::lround(v)) : 100; };
    const std::string& name = sprite.address.empty() ? sprite.name : sprite.address;
    return ForPlaceholder(name, size(sprite.size.x), size(sprite.size.y), shade);
}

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
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255})) {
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

void TextureCache::EndFrame() {
    ++frame_;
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
