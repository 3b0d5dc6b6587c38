// A pair of pictures for the developer's picture-replacement tool: what to find and what to put instead.
#pragma once

#include "engine/world2d/Sprite.h"

namespace game {

struct SpriteReplacement {
    engine::SpritePtr sourceSprite;
    engine::SpritePtr targetSprite;
};

} // namespace game
