// Placeholders: FNV-1a of the address picks a hue; the shape is a rounded rectangle with a darker rim.
#include "app/render/Placeholder.h"

#include "app/render/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

namespace {

// Each byte is mixed in by exclusive or and then spread by the multiplication, whose wrapping at
// 32 bits is part of the result. It depends on the bytes alone, so an address hashes the same in
// every run, which std::hash does not promise.
uint32_t Fnv1a(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (const char c : text) {
        // char may be signed; without the cast a byte above 0x7F would be sign-extended and change
        // the upper bits too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// h is in degrees, s and v are 0..1. The hue picks one of six 60-degree sectors; c is the
// strongest channel above the common base m, x the middle one. For h = 90, s = 0.5, v = 0.8: c =
// 0.4, hp = 1.5, x = 0.2, m = 0.4, which gives (0.6, 0.8, 0.4).
engine::Color FromHsv(float h, float s, float v) {
    const float c = v * s;
    const float hp = std::fmod(h / 60.0f, 6.0f);
    const float x = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    if (hp < 1)
        r = c, g = x;
    else if (hp < 2)
        r = x, g = c;
    else if (hp < 3)
        g = c, b = x;
    else if (hp < 4)
        g = x, b = c;
    else if (hp < 5)
        r = x, b = c;
    else
        r = c, b = x;
    const float m = v - c;
    return {r + m, g + m, b + m, 1};
}

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Cuts UTF-8 text after `count` characters without splitting a character.
std::string FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t i = 0, seen = 0;
    while (i < text.size() && seen < count) {
        ++i;
        // Continuation bytes have the form 10xxxxxx; taking them along with their lead byte keeps
        // the character whole.
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
        ++seen;
    }
    return std::string(text.substr(0, i));
}

} // namespace

engine::Color Placeholder::ColorFor(std::string_view address) {
    const uint32_t hash = Fnv1a(address);
    const float hue = static_cast<float>(hash % 360);
    // Other bits of the hash move saturation within 0.45..0.64 and value within 0.80..0.94, so
    // addresses that share a hue can still differ.
    const float saturation = 0.45f + static_cast<float>((hash >> 9) % 20) / 100.0f;
    const float value = 0.80f + static_cast<float>((hash >> 17) % 15) / 100.0f;
    return FromHsv(hue, saturation, value);
}

std::string Placeholder::LabelFor(std::string_view address) {
    std::string_view name = address;
    const auto open = name.rfind('[');
    // Empty brackets, as in "a[]", hold no name, so such an address is treated as a plain path.
    if (open != std::string_view::npos && name.back() == ']' && open + 2 < name.size()) {
        name = name.substr(open + 1, name.size() - open - 2);
    } else {
        const auto slash = name.find_last_of("/\\");
        if (slash != std::string_view::npos) name = name.substr(slash + 1);
        const auto dot = name.rfind('.');
        // A leading dot is not an extension: ".png" stays as it is instead of becoming empty.
        if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    }
    return FirstCharacters(name, kLabelLength);
}

SDL_Surface* Placeholder::MakeSurface(std::string_view address, int width, int height, FontLibrary* fonts) {
    width = std::clamp(width, 4, 512);
    height = std::clamp(height, 4, 512);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return nullptr;
    const engine::Color fill = ColorFor(address);
    const engine::Color rim{fill.r * 0.6f, fill.g * 0.6f, fill.b * 0.6f, 1};
    const uint32_t fillPixel = SDL_MapRGBA(surface->format, Byte(fill.r), Byte(fill.g), Byte(fill.b), 255);
    const uint32_t rimPixel = SDL_MapRGBA(surface->format, Byte(rim.r), Byte(rim.g), Byte(rim.b), 255);
    // A picture of 96 x 48 gets a corner radius of 12 and a rim 2 pixels wide.
    const float radius = static_cast<float>(std::min(width, height)) / 4.0f;
    const float border = std::max(1.0f, static_cast<float>(std::min(width, height)) / 24.0f);

    // Distance from each pixel centre to the rounded rectangle's edge decides fill, rim or nothing.
    SDL_LockSurface(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // (cx, cy) is the nearest point of the rectangle shrunk by the radius. Near a corner
            // that is the centre of the corner's circle, which rounds it; beside a straight side
            // it makes the depth the plain distance to that side.
            const float cx = std::clamp(px, radius, static_cast<float>(width) - radius);
            const float cy = std::clamp(py, radius, static_cast<float>(height) - radius);
            const float inside = radius - std::hypot(px - cx, py - cy); // depth inside the shape
            const float edge =
                std::min({px, py, static_cast<float>(width) - px, static_cast<float>(height) - py});
            const float depth = std::min(inside, edge);
            row[x] = depth <= 0 ? 0u : (depth <= border ? rimPixel : fillPixel);
        }
    }
    SDL_UnlockSurface(surface);

    const std::string label = LabelFor(address);
    // fonts may be null; the picture then stays without a label.
    if (fonts == nullptr || label.empty()) return surface;
    // The largest size up to a third of the height whose label fits inside the rim.
    const int room = width - static_cast<int>(2 * border) - 2;
    // A height of 96 tries 32, 25, 20, 16 and so on. Each font is used before the next Get, which
    // may close it.
    for (int size = std::max(6, height / 3); size >= 6; size = size * 4 / 5) {
        TTF_Font* font = fonts->Get(size, true, false);
        if (font == nullptr) break;
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, label.c_str(), &w, &h) != 0) break;
        if (w > room && size > 6) continue;
        const float luma = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
        const SDL_Color ink = luma > 0.55f ? SDL_Color{30, 30, 30, 255} : SDL_Color{250, 250, 250, 255};
        SDL_Surface* text = TTF_RenderUTF8_Blended(font, label.c_str(), ink);
        if (text == nullptr) break;
        SDL_Rect at{(width - text->w) / 2, (height - text->h) / 2, text->w, text->h};
        SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(text, nullptr, surface, &at); // clipped to the surface when wider
        SDL_FreeSurface(text);
        break;
    }
    return surface;
}

} // namespace game
