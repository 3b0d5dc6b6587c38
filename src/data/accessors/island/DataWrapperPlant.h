// Farm plots of the island being played, told apart by their index (from 1), and what grows on them.
#pragma once

#include "data/accessors/BaseDataWrapper.h"

#include <string>
#include <vector>

namespace game {

struct FarmState;
struct Vector2IntSerializable;

// Static operations only; never registered.
class DataWrapperPlant : public BaseDataWrapper {
public:
    std::string Name() const override { return "DataWrapperPlant"; }

    // The live list; an empty one without a current island.
    static std::vector<FarmState>& GetFarms();
    // The new plot's index is the number of plots + 1.
    static void CreateFarm(const Vector2IntSerializable& position);
    static FarmState* GetFarmStateByIndex(int index);
    // Each of these acts on every plot with the index.
    static void UpdateFarmPosition(int index, const Vector2IntSerializable& position);
    static void CreatePlant(const std::string& plantId, int farmIndex);
    static void HarvestPlant(int farmIndex);
    // How many plots the player's level allows; 0 without a level row.
    static int GetFarmLevel();
    // The first level from the player's up to the one below the last whose plot count is higher than now;
    // the last level when there is none.
    static int GetNextIncreaseFarmLevel();
};

} // namespace game
