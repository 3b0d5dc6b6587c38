// The story-character accessor.
#include "data/accessors/player/DataWrapperCharacter.h"

#include "data/records/saved/GameData.h"

#include <algorithm>

namespace game {

// Keeps the unlocked characters as a list of numbers in the saved record; UnlockCharacter searches
// before it appends, which is what lets the size of the list serve as the count.
GameData& DataWrapperCharacter::Data() {
    return RecordOf(Instance(), "DataWrapperCharacter");
}

bool DataWrapperCharacter::IsCharacterUnlocked(CharacterName characterName) {
    const auto& list = Data().unlockCharacter;
    // The list holds plain ints, so the enum value is converted before the search.
    return std::find(list.begin(), list.end(), static_cast<int>(characterName)) != list.end();
}

void DataWrapperCharacter::UnlockCharacter(int characterName) {
    auto& list = Data().unlockCharacter;
    if (std::find(list.begin(), list.end(), characterName) == list.end()) list.push_back(characterName);
}

int DataWrapperCharacter::GetUnlockCharacterCount() {
    return static_cast<int>(Data().unlockCharacter.size());
}

} // namespace game
