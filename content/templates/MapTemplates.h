// The catalogue of the island's map objects: one template per design id, found by that id. Saved ids are
// looked up here, never turned into a file path.
#pragma once

#include "engine/math/Vector2Int.h"

#include <optional>
#include <string>

namespace engine {
class Collider2D;
class GameObject;
} // namespace engine

namespace game {

class HarvestMineralUI;

enum class MapObjectKind { Building, Farm, Mineral, AdMineral, Loot, Animal, Decoration };

struct MapTemplate {
    MapObjectKind kind;
    engine::Vector2Int size; // the footprint in cells
};

// The catalogue's entry of an id; none for an id it does not hold.
std::optional<MapTemplate> FindMapTemplate(const std::string& id);

// The address of the picture an object of the catalogue shows ("Minerals/r_101.png"); empty for an id it
// does not hold.
std::string MapTemplatePicture(const std::string& id);

// The harvest bubble floating over a mineral, a pile or a plot, hidden until its object is tapped: a body
// whose colour says whether the cost is affordable, the unlocked and locked faces, and a touch shape of its
// own, `height` above the object.
HarvestMineralUI* BuildHarvestBubble(engine::GameObject* root, float height, engine::Collider2D* source);

// Registers every template of the catalogue with the engine, under its id.
void RegisterMapTemplates();

enum class BuildingKind;
// Registers a building template of `kind` under `id` (a building of an island's design that the catalogue
// does not list), its footprint `size` cells.
void RegisterBuildingTemplate(const std::string& id, BuildingKind kind, engine::Vector2Int size);

} // namespace game
