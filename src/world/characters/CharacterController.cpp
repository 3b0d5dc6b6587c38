// The island's workers, found by name.
#include "world/characters/CharacterController.h"

#include "world/characters/Character.h"

#include <algorithm>

namespace game {

Character* CharacterController::GetCharacter(CharacterName name) const {
    for (const auto& entry : characters_)
        if (Character* character = entry.Get(); character != nullptr && character->characterName == name)
            return character;
    return nullptr;
}

void CharacterController::Subscribe(Character* character) {
    for (const auto& entry : characters_)
        if (entry.Get() == character) return;
    characters_.emplace_back(character);
}

void CharacterController::Unsubscribe(const Character* character) {
    std::erase_if(characters_, [character](const engine::WeakRef<Character>& entry) {
        return entry.Get() == nullptr || entry.Get() == character;
    });
}

} // namespace game
