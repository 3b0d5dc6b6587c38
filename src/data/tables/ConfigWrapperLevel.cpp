// The level table.
#include "data/tables/ConfigWrapperLevel.h"

#include "data/tables/SheetTexts.h"

#include <algorithm>

namespace game {

// Loads player levels and cave levels into tables keyed by level number and records the highest
// level of each. The two row look-ups clamp their argument with those maxima before searching, so
// the maxima are taken from the rows that were kept, after loading.
ConfigWrapperLevel::ConfigWrapperLevel()
    : levels_([](const LevelData& row) { return row.level; })
    , caveLevels_([](const LevelCaveData& row) { return row.level; }) {}

void ConfigWrapperLevel::LoadConfig() {
    StoreInstance();
    levels_.Load(RowsNumberedUpTo(
        SheetTexts::GetConfigData<LevelData>("ConfigLevels"), MAX_LEVEL,
        [](const LevelData& row) { return row.level; }, "ConfigLevels"));
    caveLevels_.Load(RowsNumberedUpTo(
        SheetTexts::GetConfigData<LevelCaveData>("ConfigCaveLevels"), MAX_LEVEL,
        [](const LevelCaveData& row) { return row.level; }, "ConfigCaveLevels"));
    // Reset first, since the loop can only raise it: a reload with fewer levels would otherwise
    // keep the old maximum.
    maxLevel_ = 0;
    for (const LevelData& row : levels_.All())
        maxLevel_ = std::max(maxLevel_, row.level);
    maxLevelCave_ = 0;
    for (const LevelCaveData& row : caveLevels_.All())
        maxLevelCave_ = std::max(maxLevelCave_, row.level);
}

const LevelData* ConfigWrapperLevel::GetLevelData(int level) {
    auto* self = Instance();
    if (!self) return nullptr;
    // Below 1 first, then above the maximum: with no rows the maximum is 0 and nothing is found.
    if (level < 1) level = 1;
    // With a maximum of 50, level 0 reads row 1 and level 60 reads row 50.
    if (level > self->maxLevel_) level = self->maxLevel_;
    return self->levels_.Find(level);
}

const LevelCaveData* ConfigWrapperLevel::GetLevelCaveData(int level) {
    auto* self = Instance();
    if (!self) return nullptr;
    // Cave levels start at 0, so with no rows each level ends at 0 and finds nothing.
    if (level < 0) level = 0;
    if (level > self->maxLevelCave_) level = self->maxLevelCave_;
    return self->caveLevels_.Find(level);
}

int ConfigWrapperLevel::GetMaxLevel() {
    return IfLoaded([](const auto& table) { return table.maxLevel_; }, 0);
}

int ConfigWrapperLevel::GetMaxLevelCave() {
    return IfLoaded([](const auto& table) { return table.maxLevelCave_; }, 0);
}

const LevelData* ConfigWrapperLevel::GetMaxLevelData() {
    // With no rows the 0 passed here is raised to 1, then lowered to 0, and the result is null.
    return GetLevelData(GetMaxLevel());
}

} // namespace game
