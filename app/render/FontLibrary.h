// The DejaVu faces at the pixel sizes texts ask for, opened once and kept.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace game {

class FontLibrary {
public:
    // Sizes are clamped to this range: a text tweened to size 0 or 10,000 still draws something sane.
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 512;
    static constexpr std::size_t kMaxOpen = 128;

    // Needs SDL_ttf started (SdlLibraries).
    explicit FontLibrary(std::string fontDir = DefaultFontDir());
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The build setting ISLAND_FONT_DIR.
    static std::string DefaultFontDir();

    // The regular face can be opened: without it every text draws nothing and labels are left off.
    bool available();
    // The face for the style at `pixelSize` (clamped); a missing bold or italic face falls back to the
    // regular one drawn in that style. None when no face can be opened. Use it at once: a later call may
    // close it.
    TTF_Font* Get(int pixelSize, bool bold, bool italic);

private:
    std::string dir_;
    std::map<std::tuple<int, bool, bool>, TTF_Font*> fonts_;
    bool warned_ = false;
};

} // namespace game
