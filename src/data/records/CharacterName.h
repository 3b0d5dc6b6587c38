// The story characters; the number is what the game record's unlocked list saves.
#pragma once

namespace game {

enum class CharacterName : int {
    Karl = 0,
    Lara = 1,
    Franklin = 2,
    Robert = 3,
    Cupid = 4,
    Edwin = 5,
};

} // namespace game
