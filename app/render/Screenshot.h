// A picture of the running engine's screen, drawn offscreen and written as a PNG.
#pragma once

#include <string>

namespace game {

struct Screenshot {
    // Draws the current engine at Screen::width x Screen::height and writes `path`; false with `error`
    // set when the picture cannot be made or written. Needs no display.
    static bool Save(const std::string& path, std::string& error);
};

} // namespace game
