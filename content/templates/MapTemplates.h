// The catalogue of the island's map objects: one template per design id, found by that id. Saved ids are
// looked up here, never turned into a file path.
#pragma once

#include "engine/math/Vector2Int.h"

#include <optional>
#include <string>

namespace engine {
class Collider2D;
class GameObject;
class SpriteRenderer;
} // namespace engine

namespace game {

class HarvestMineralUI;
class MapGridObject;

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

// Makes a map object's root one piece of the drawing: all it shows is drawn together, in front of or
// behind the other map objects by the front of its footprint (its root stands on the footprint's cell
// nearest the viewer, and the island sorts pieces by height on the screen).
void DrawAsOnePiece(engine::GameObject* root);

// Registers every template of the catalogue (and of the mineral variants) with the engine, under its id.
void RegisterMapTemplates();

enum class BuildingKind;
// Registers a building template of `kind` under `id` (a building of an island's design that the catalogue
// does not list), its footprint `size` cells.
void RegisterBuildingTemplate(const std::string& id, BuildingKind kind, engine::Vector2Int size);

// The look of a map object that is not a building, built on its root: the picture `address` standing over
// the footprint of `size` with the touch shape the tap router finds the object by, and, for a harvested
// object, its picture reference and, `withBubble`, the harvest bubble bound to its confirm. Answers the
// picture's renderer.
engine::SpriteRenderer* BuildMapObjectLook(engine::GameObject* root, MapGridObject* object,
                                           engine::Vector2Int size, const std::string& address,
                                           bool withBubble = true);

} // namespace game
