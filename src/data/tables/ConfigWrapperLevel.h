// The player levels and cave levels, read through clamps to the levels that exist.
#pragma once

#include "data/records/sheets/LevelCaveData.h"
#include "data/records/sheets/LevelData.h"
#include "data/tables/BaseConfigWrapper.h"
#include "data/tables/SheetTable.h"

namespace game {

class ConfigWrapperLevel : public ConfigWrapperInstance<ConfigWrapperLevel> {
public:
    ConfigWrapperLevel();

    // The highest level a row may have: a row beyond it is logged and left out, since the quest index is
    // kept per level.
    static constexpr int MAX_LEVEL = 10000;

    void LoadConfig() override;

    // The level clamped to 1..maxLevel; none when that row is missing.
    static const LevelData* GetLevelData(int level);
    // The cave level clamped to 0..maxLevelCave; none when that row is missing.
    static const LevelCaveData* GetLevelCaveData(int level);
    static int GetMaxLevel();
    static int GetMaxLevelCave();
    static const LevelData* GetMaxLevelData();

private:
    SheetTable<LevelData, int> levels_;
    SheetTable<LevelCaveData, int> caveLevels_;
    int maxLevel_ = 0;
    int maxLevelCave_ = 0;
};

} // namespace game
