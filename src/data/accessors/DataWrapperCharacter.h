// The story characters the player has unlocked.
#pragma once

#include "data/accessors/BaseDataWrapper.h"
#include "world/CharacterName.h"

#include <string>

namespace game {

// Declares static operations on unlocked characters, backed by a single registered accessor.
class DataWrapperCharacter : public BaseDataWrapper {
public:
    ~DataWrapperCharacter() override;
    void Initialize(GameData& data) override;
    std::string Name() const override { return "DataWrapperCharacter"; }

    static DataWrapperCharacter* Instance() { return _instance; }

    static bool IsCharacterUnlocked(CharacterName characterName);
    // Once per character.
    static void UnlockCharacter(int characterName);
    static int GetUnlockCharacterCount();

private:
    static GameData& Data();
    // Null until an accessor is registered; being inline, this one definition is shared by all
    // sources that include the header.
    static inline DataWrapperCharacter* _instance = nullptr;
};

} // namespace game
