// The story character whose figure, drawn facing the other way, turns by the vertical part of its heading
// as well as the horizontal one.
#pragma once

#include "world/characters/StoryCharacter.h"

namespace game {

class CharacterGrayson : public StoryCharacter {
public:
    void ChangePose(engine::Vector3 direction) override;
};

} // namespace game
