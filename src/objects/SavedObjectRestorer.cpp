// The saved objects of each kind made into map objects, and the laid-out buildings put on their saved cells.
#include "objects/SavedObjectRestorer.h"

#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/records/saved/AnimalState.h"
#include "data/records/saved/BuildingState.h"
#include "data/records/saved/DecorationState.h"
#include "data/records/saved/FarmState.h"
#include "data/records/saved/LootState.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/GameObject.h"
#include "objects/animals/Animal.h"
#include "objects/buildings/BuildingObject.h"
#include "objects/decorations/Decoration.h"
#include "objects/farms/Farm.h"
#include "objects/loot/Loot.h"
#include "world/map/MapManager.h"

namespace game {

// Turns saved records into initialised map objects and hands buildings, animals and plots to the
// map manager. Buildings already laid out in the scene are matched to their records by id, and the
// ids placed are returned to the caller. The other methods receive an object already made, fill in
// its identity, then initialise it; a null object or one without the expected component is skipped
// silently.
std::set<std::string> SavedObjectRestorer::PlaceSceneBuildings(MapManager& map) {
    std::set<std::string> placed;
    for (BuildingObject* building : engine::Engine::Current().FindObjectsOfType<BuildingObject>()) {
        BuildingState* state = DataWrapperBuilding::GetBuildingState(building->id);
        const engine::Vector2Int own = building->CurrentCellPos();
        engine::Vector2Int cell = own;
        if (state != nullptr) {
            // Level -1 marks a record not yet set up: b_02 and b_03 start at level 1, the others
            // at 0, and the cell from the scene becomes the saved one. The record itself is
            // changed, so the next load takes the other path.
            if (state->level == -1) {
                state->level = building->id == "b_02" || building->id == "b_03" ? 1 : 0;
                state->position = own;
            }
            // This building keeps its scene cell whatever the record says, and the record is
            // brought into line with it.
            if (building->id == "b_121") state->position = own;
            cell = state->position;
        }
        building->Init(cell);
        placed.insert(building->id);
        map.SubscribeBuilding(building);
    }
    return placed;
}

void SavedObjectRestorer::RestoreBuilding(MapManager& map, engine::GameObject* object,
                                          const std::string& id) {
    auto* building = object != nullptr ? object->GetComponent<BuildingObject>() : nullptr;
    if (building == nullptr) return;
    const BuildingState* saved = DataWrapperBuilding::GetBuildingState(id);
    building->id = id;
    // Without a record the building stays on the cell it already stands on.
    building->Init(saved != nullptr ? saved->position.ToVector2Int() : building->CurrentCellPos());
    map.SubscribeBuilding(building);
}

void SavedObjectRestorer::RestoreAnimal(MapManager& map, engine::GameObject* object,
                                        const AnimalState& state) {
    auto* animal = object != nullptr ? object->GetComponent<Animal>() : nullptr;
    if (animal == nullptr) return;
    // The id goes in before Init, which looks up the animal's sheet row and record by it.
    animal->id = state.id;
    animal->Init(state);
    map.SubscribeAnimal(animal);
}

void SavedObjectRestorer::RestoreFarm(MapManager& map, engine::GameObject* object, const FarmState& state) {
    auto* plot = object != nullptr ? object->GetComponent<Farm>() : nullptr;
    if (plot == nullptr) return;
    // All plots share this id; the index tells them apart.
    plot->id = "b_01";
    plot->InitFarm(state.index, state.position);
    map.SubscribeFarm(plot);
}

void SavedObjectRestorer::RestoreLoot(engine::GameObject* object, const LootState& state) {
    auto* loot = object != nullptr ? object->GetComponent<Loot>() : nullptr;
    if (loot == nullptr) return;
    loot->id = state.id;
    loot->Init(state.position, state.items);
}

void SavedObjectRestorer::RestoreDecoration(engine::GameObject* object, const DecorationState& state) {
    auto* decoration = object != nullptr ? object->GetComponent<Decoration>() : nullptr;
    if (decoration == nullptr) return;
    decoration->id = state.id;
    // No subscription is needed here, as Decoration::Init does it.
    decoration->Init(state.position);
}

} // namespace game
