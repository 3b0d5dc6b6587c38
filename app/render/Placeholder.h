// The picture drawn for art that is not there: a rounded shape in a colour derived from the address, with
// a short label, so an object without art is still recognisable and keeps its look from run to run.
#pragma once

#include "engine/math/Color.h"

#include <string>
#include <string_view>

struct SDL_Surface;

namespace game {

class FontLibrary;

struct Placeholder {
    // Stable for an address (a hash picks the hue); bright enough to read a dark label on.
    static engine::Color ColorFor(std::string_view address);
    // The sprite's own name ("house" of "sheet.png[house]", "b_01" of "Icons/b_01.png"), at most
    // kLabelLength characters.
    static constexpr std::size_t kLabelLength = 10;
    static std::string LabelFor(std::string_view address);

    // A new ARGB surface of the given size (clamped to 4..512 pixels a side) with the shape and, when a
    // font is available, the label. The caller frees it.
    static SDL_Surface* MakeSurface(std::string_view address, int width, int height, FontLibrary* fonts);
};

} // namespace game
