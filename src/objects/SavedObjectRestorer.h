// How the island's saved objects become map objects at load: the kinds' part of the map manager's LoadMap.
// The island's builder sets it on the map manager.
#pragma once

#include "world/map/ISavedObjectRestorer.h"

namespace game {

class SavedObjectRestorer final : public ISavedObjectRestorer {
public:
    std::set<std::string> PlaceSceneBuildings(MapManager& map) override;
    void RestoreBuilding(MapManager& map, engine::GameObject* object, const std::string& id) override;
    void RestoreAnimal(MapManager& map, engine::GameObject* object, const AnimalState& state) override;
    void RestoreFarm(MapManager& map, engine::GameObject* object, const FarmState& state) override;
    void RestoreLoot(engine::GameObject* object, const LootState& state) override;
    void RestoreDecoration(engine::GameObject* object, const DecorationState& state) override;
};

} // namespace game
