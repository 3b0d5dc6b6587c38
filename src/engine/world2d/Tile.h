// A tile asset placed on tile layers: a name, a sprite and a tint. Tiles compare by identity.
#pragma once

#include "engine/math/Color.h"
#include "engine/world2d/Sprite.h"

#include <memory>
#include <string>

namespace engine {

struct Tile {
    std::string name;
    SpritePtr sprite;
    Color color = Color::white();
};

using TilePtr = std::shared_ptr<const Tile>;

} // namespace engine
