// The templates of the island's animals, farm plots and decorations with their panels, of the seed picker
// and the crop cutter, and the crops the content draws.
#pragma once

#include "content/templates/MapTemplates.h"
#include "engine/math/Vector2Int.h"
#include "ui/framework/PopupHooks.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

// The map object of an animal, farm or decoration entry of the catalogue; none for the other kinds.
engine::GameObject* BuildFarmObjectTemplate(const std::string& id, MapObjectKind kind,
                                            engine::Vector2Int size, engine::GameObject* parent);
// Registers the crops with the crop catalogue and the hint and popup templates with the engine.
void RegisterFarmTemplates();
// The entries of the seed picker and the crop cutter for an island's popup layer.
std::vector<PopupTemplate> FarmPopupTemplates();

} // namespace game
