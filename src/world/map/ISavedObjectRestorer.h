// How the map manager's load makes the island's saved objects into map objects: the kinds stand above the
// world, so they fill this in (the island's builder sets it on the map manager).
#pragma once

#include <set>
#include <string>

namespace engine {
class GameObject;
}

namespace game {

class MapManager;
struct AnimalState;
struct DecorationState;
struct FarmState;
struct LootState;

class ISavedObjectRestorer {
public:
    virtual ~ISavedObjectRestorer() = default;

    // The buildings laid out in the scene, in the scene's order: each is placed on its saved cell (a first
    // visit records its level and cell) and registered. Their ids: the save creates none of them again.
    virtual std::set<std::string> PlaceSceneBuildings(MapManager& map) = 0;
    // A created template made into the saved object of its kind, placed and (buildings, animals, farms)
    // registered; nothing when the object is none or not of the kind.
    virtual void RestoreBuilding(MapManager& map, engine::GameObject* object, const std::string& id) = 0;
    virtual void RestoreAnimal(MapManager& map, engine::GameObject* object, const AnimalState& state) = 0;
    virtual void RestoreFarm(MapManager& map, engine::GameObject* object, const FarmState& state) = 0;
    virtual void RestoreLoot(engine::GameObject* object, const LootState& state) = 0;
    virtual void RestoreDecoration(engine::GameObject* object, const DecorationState& state) = 0;
};

} // namespace game
