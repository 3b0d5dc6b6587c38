// The keys of the build grid's tile table.
#pragma once

#include <cstdint>

namespace game {

enum class TileType : int32_t {
    None = 0,        // no tile
    Buildable = 1,   // the buildable tile of the build layer
    Placeable = 2,   // the green move-preview tile
    Unplaceable = 3, // the red move-preview tile
};

} // namespace game
