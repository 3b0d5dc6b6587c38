// The templates of the mineral variants (chests, bomb minerals, the supply and the offer) and of the bombs
// placed from the build menu.
#pragma once

#include "content/templates/MapTemplates.h"

#include <optional>
#include <string>

namespace game {

// The entry of a mineral variant, found by its design id; none for another id. Placed bombs are not
// laid out on islands and have no entry.
std::optional<MapTemplate> FindMineralVariantTemplate(const std::string& id);

// Registers the variants' and the placed bombs' templates with the engine, each under its id.
void RegisterMineralVariantTemplates();

} // namespace game
