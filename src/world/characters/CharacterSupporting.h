// The story character that turns as the workers do.
#pragma once

#include "world/characters/StoryCharacter.h"

namespace game {

class CharacterSupporting : public StoryCharacter {};

} // namespace game
