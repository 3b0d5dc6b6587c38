// A picture to draw: a named region of a texture, its size in pixels, pivot and pixels per world unit.
#pragma once

#include "engine/math/RectOffset.h"
#include "engine/math/Vector2.h"

#include <memory>
#include <string>

namespace engine {

struct Sprite {
    std::string name;          // the sprite's own name ("house" of "sheet.png[house]")
    std::string address;       // what it was loaded by ("Icons/b_01.png", "sheet.png[house]")
    std::string texture;       // the texture file it comes from (a PNG, or an SVG drawn at the size shown);
                               // empty for a generated placeholder
    Vector2 rectPosition;      // the region inside the texture, in pixels
    Vector2 size{100, 100};    // pixels
    Vector2 pivot{0.5f, 0.5f}; // 0..1 inside the region; (0.5, 0.5) is the centre
    float pixelsPerUnit = 100;
    RectOffset border; // edges (pixels) that keep their size when an interface image stretches it

    // Size in world units at scale 1.
    Vector2 WorldSize() const {
        const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
        return size / ppu;
    }
};

// Sprites are shared assets; holders compare them by identity.
using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace engine
