// The story characters the player has unlocked.
#pragma once

#include "data/accessors/BaseDataWrapper.h"
#include "data/records/CharacterName.h"

#include <string>

namespace game {

class DataWrapperCharacter : public DataWrapperInstance<DataWrapperCharacter> {
public:
    std::string Name() const override { return "DataWrapperCharacter"; }

    static bool IsCharacterUnlocked(CharacterName characterName);
    // Once per character.
    static void UnlockCharacter(int characterName);
    static int GetUnlockCharacterCount();

private:
    static GameData& Data();
};

} // namespace game
