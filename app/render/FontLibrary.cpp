// Fonts by style and size: a face file per style, the regular one standing in for missing styles.
#include "app/render/FontLibrary.h"

#include "engine/base/Log.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace game {

FontLibrary::FontLibrary(std::string fontDir)
    : dir_(std::move(fontDir)) {}

FontLibrary::~FontLibrary() {
    if (TTF_WasInit() <= 0) return; // the fonts went with the library
    for (auto& [key, font] : fonts_) {
        if (font != nullptr) TTF_CloseFont(font);
    }
}

std::string FontLibrary::DefaultFontDir() {
    return ISLAND_FONT_DIR;
}

bool FontLibrary::available() {
    return Get(14, false, false) != nullptr;
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold, bool italic) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    const auto key = std::make_tuple(pixelSize, bold, italic);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (TTF_WasInit() <= 0) return nullptr;
    if (fonts_.size() >= kMaxOpen) {
        // A text whose size is tweened asks for many sizes; callers use a face at once and never keep it.
        for (auto& [k, open] : fonts_) {
            if (open != nullptr) TTF_CloseFont(open);
        }
        fonts_.clear();
    }

    static const char* const kFaces[2][2] = {{"DejaVuSans.ttf", "DejaVuSans-Oblique.ttf"},
                                             {"DejaVuSans-Bold.ttf", "DejaVuSans-BoldOblique.ttf"}};
    TTF_Font* font = TTF_OpenFont((dir_ + "/" + kFaces[bold][italic]).c_str(), pixelSize);
    if (font == nullptr && (bold || italic)) {
        font = TTF_OpenFont((dir_ + "/" + kFaces[0][0]).c_str(), pixelSize);
        if (font != nullptr)
            TTF_SetFontStyle(font, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    }
    if (font == nullptr && !warned_) {
        warned_ = true;
        engine::Log::Warning(std::string("FontLibrary: no font in ") + dir_ + " (" + TTF_GetError() +
                             "); texts are not drawn");
    }
    fonts_.emplace(key, font); // a face that cannot be opened is not tried again every frame
    return font;
}

} // namespace game
