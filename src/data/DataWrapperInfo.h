// Player information over the live record: level, experience, cave level, play time, the capacity limits and
// the island being played.
#pragma once

#include "data/BaseDataWrapper.h"

#include <vector>

namespace game {

struct MapState;

class DataWrapperInfo : public BaseDataWrapper {
public:
    void Initialize(GameData& data) override;
    std::string Name() const override { return "DataWrapperInfo"; }

    // The registered accessor; none before the first initialisation.
    static DataWrapperInfo* Instance() { return _instance; }

    static int Level();
    static void SetLevel(int value);
    static int Exp();
    static void SetExp(int value);
    static int LevelCave();
    static void SetLevelCave(int value);
    static int ExpCave();
    static void SetExpCave(int value);

    // The live list: callers add the days they record.
    static std::vector<int>& GetAllDayPlayed();
    static int FirstDayTimeStamp();
    static void SetFirstDayTimeStamp(int value);
    // Minutes played.
    static int TotalPlayTime();
    static void SetTotalPlayTime(int value);

    // Values of the process, not saved.
    static MapState* CurrentMap() { return currentMap_; }
    static void SetCurrentMap(MapState* map) { currentMap_ = map; }
    static int MaxEnergy() { return maxEnergy_; }
    static void SetMaxEnergy(int value) { maxEnergy_ = value; }
    static int MaxInventory() { return maxInventory_; }
    static void SetMaxInventory(int value) { maxInventory_ = value; }
    static int MaxFood() { return maxFood_; }
    static void SetMaxFood(int value) { maxFood_ = value; }
    static int EnergyCoolDown() { return energyCoolDown_; }
    static void SetEnergyCoolDown(int value) { energyCoolDown_ = value; }

    // Back to the values of a fresh process (no instance, no island, initial limits); for a new run in the same
    // process, such as a test.
    static void ResetStatics();

    static constexpr int INITIAL_MAX_ENERGY = 1000;
    static constexpr int INITIAL_MAX_INVENTORY = 340;
    static constexpr int INITIAL_MAX_FOOD = 2;

private:
    static GameData& Data();

    static inline DataWrapperInfo* _instance = nullptr;
    static inline MapState* currentMap_ = nullptr;
    static inline int maxEnergy_ = INITIAL_MAX_ENERGY;
    static inline int maxInventory_ = INITIAL_MAX_INVENTORY;
    static inline int maxFood_ = INITIAL_MAX_FOOD;
    static inline int energyCoolDown_ = 0;
};

} // namespace game
