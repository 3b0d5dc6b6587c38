// The workers' scene objects (the worker or story character with its drawn figure) and the effect of a tap
// on open ground.
#pragma once

#include "engine/math/Vector3.h"
#include "world/map/MapLayout.h"

#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

class Character;

// The skin of the worker skeleton a character wears: its own look by its name ("karl", "lara", ...); empty
// for a name without one (the plain worker).
std::string_view CharacterSkin(int name);

// The template name of the ground-tap effect.
inline constexpr const char* FX_TAP_TEMPLATE = "fx_tap";

// The worker of the layout entry under `parent` at `position`: its kind by the entry's variant ("" a
// worker, "Grayson" or "Supporting" a story character) and the drawn worker skeleton in the character's
// skin as its figure, played through the workers' animation states.
Character* BuildCharacter(const MapCharacterLayout& entry, engine::GameObject* parent,
                          engine::Vector3 position);

void RegisterCharacterTemplates();

} // namespace game
