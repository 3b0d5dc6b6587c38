// Advances from the glyph metrics at the nearest whole pixel size, scaled to the asked size.
#include "app/render/TtfTextMetrics.h"

#include "app/render/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace game {

namespace {
int PixelSize(float size) {
    return std::isfinite(size) ? static_cast<int>(std::lround(std::max(size, 1.0f))) : 1;
}
} // namespace

float TtfTextMetrics::Advance(char32_t c, float size, bool bold, bool italic) const {
    if (c == '\n') return 0;
    const int px = PixelSize(size);
    const auto key = std::make_tuple(c, px, bold, italic);
    if (auto it = advances_.find(key); it != advances_.end())
        return it->second * size / static_cast<float>(px);
    float advance = engine::TextMetrics::Advance(c, static_cast<float>(px), bold, italic);
    if (TTF_Font* font = fonts_.Get(px, bold, italic)) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        if (TTF_GlyphIsProvided32(font, c) &&
            TTF_GlyphMetrics32(font, c, &minx, &maxx, &miny, &maxy, &adv) == 0) {
            advance = static_cast<float>(adv);
        }
    }
    if (advances_.size() >= 65536) advances_.clear(); // many sizes of a size tween must not grow it forever
    advances_.emplace(key, advance);
    return advance * size / static_cast<float>(px);
}

float TtfTextMetrics::LineHeight(float size) const {
    const int px = PixelSize(size);
    if (TTF_Font* font = fonts_.Get(px, false, false)) {
        return static_cast<float>(TTF_FontLineSkip(font)) * size / static_cast<float>(px);
    }
    return engine::TextMetrics::LineHeight(size);
}

} // namespace game
