// Building states of the island being played, and the capacity rules that follow the buildings.
#pragma once

#include "data/accessors/BaseDataWrapper.h"

#include <string>

namespace game {

struct BuildingData;
struct BuildingState;
struct MapState;
struct Vector2IntSerializable;

class DataWrapperBuilding : public DataWrapperInstance<DataWrapperBuilding> {
public:
    // Registers, then computes the capacity limits: energy, food, inventory.
    void Initialize(GameData& data) override;
    std::string Name() const override { return "DataWrapperBuilding"; }

    // The first state of the id on the current island; a new state at level -1 is appended when there is
    // none. None without a current island. Valid until the island's building list grows.
    static BuildingState* GetBuildingState(const std::string& id);
    // The same on the loaded island `idMap` (a missing state is created there); none when it is not loaded.
    static BuildingState* GetBuildingStateByMap(const std::string& id, int idMap);
    // The state of the id (reused when there is one) placed at `position` at level 0.
    static BuildingState* CreateBuilding(const std::string& id, const Vector2IntSerializable& position);
    static void UpdateBuildingPosition(const std::string& id, const Vector2IntSerializable& position);
    // -1: not on the island (also without a current island).
    static int GetBuildingLevel(const std::string& id);
    // The building row at the building's level (levels below 1 read level 1); none without a row.
    static const BuildingData* GetCurrentBuildingData(const std::string& id);

    // From the buildings of the island current when they run; a missing design row leaves the limit as it
    // was.
    static void CalculateMaxEnergy();
    static void CalculateMaxFood();
    static void CalculateMaxInventory();

private:
    static BuildingState& FindOrAdd(MapState& map, const std::string& id);
};

} // namespace game
