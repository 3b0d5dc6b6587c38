// Player information over the live record: level, experience, cave level, play time, the capacity limits and
// the island being played.
#pragma once

#include "core/clock/PlayTimeRecord.h"
#include "data/accessors/BaseDataWrapper.h"

#include <memory>
#include <vector>

namespace game {

struct MapState;

// While it is the live accessor it is where the game clock counts the minutes played.
class DataWrapperInfo : public DataWrapperInstance<DataWrapperInfo>, public PlayTimeRecord {
public:
    ~DataWrapperInfo() override;
    std::string Name() const override { return "DataWrapperInfo"; }
    void Initialize(GameData& data) override;
    // One more minute played.
    void AddPlayMinute() override;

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

    // Experience toward the next level; at most one level per call, the surplus stays in the experience.
    static void AddExp(int amount);
    static void AddExpCave(int amount);

    // Values of the process, not saved.
    // The island being played; none before the saved state is loaded (or after a cloud copy without island
    // 1).
    static MapState* CurrentMap() { return currentMap_.get(); }
    // Shared with the record's island list: an island dropped from the list while it is being played stays
    // valid (as a detached record) instead of leaving a dangling pointer.
    static void SetCurrentMap(std::shared_ptr<MapState> map) { currentMap_ = std::move(map); }
    static int MaxEnergy() { return maxEnergy_; }
    static void SetMaxEnergy(int value) { maxEnergy_ = value; }
    static int MaxInventory() { return maxInventory_; }
    static void SetMaxInventory(int value) { maxInventory_ = value; }
    static int MaxFood() { return maxFood_; }
    static void SetMaxFood(int value) { maxFood_ = value; }
    static int EnergyCoolDown() { return energyCoolDown_; }
    static void SetEnergyCoolDown(int value) { energyCoolDown_ = value; }

    // Back to the values of a fresh process (no instance, no island, initial limits); for a new run in the
    // same process, such as a test.
    static void ResetStatics();

    static constexpr int INITIAL_MAX_ENERGY = 1000;
    static constexpr int INITIAL_MAX_INVENTORY = 340;
    static constexpr int INITIAL_MAX_FOOD = 2;

private:
    static GameData& Data();

    static inline std::shared_ptr<MapState> currentMap_;
    static inline int maxEnergy_ = INITIAL_MAX_ENERGY;
    static inline int maxInventory_ = INITIAL_MAX_INVENTORY;
    static inline int maxFood_ = INITIAL_MAX_FOOD;
    static inline int energyCoolDown_ = 0;
};

} // namespace game
