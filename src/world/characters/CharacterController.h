// The island's workers, found by name.
#pragma once

#include "core/container/SceneService.h"
#include "engine/scene/WeakRef.h"
#include "world/CharacterName.h"

#include <vector>

namespace game {

class Character;

class CharacterController : public SceneService<CharacterController> {
public:
    // The first active character of the name; none when the island has none.
    Character* GetCharacter(CharacterName name) const;
    const std::vector<engine::WeakRef<Character>>& characters() const { return characters_; }

    void Subscribe(Character* character);
    void Unsubscribe(const Character* character);

private:
    std::vector<engine::WeakRef<Character>> characters_;
};

} // namespace game
