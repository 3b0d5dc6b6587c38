// The kinds of achievement counter; the number is what AchievementState.type saves.
#pragma once

namespace game {

enum class AchievementType : int {
    MiningResource = 0,
    ReceiveItem = 1,
    BuildHouse = 2,
    StartCrafting = 3,
    ConsumeItem = 4,
    ReachZone = 5,
    PlaceDecor = 6,
    CompleteQuest = 7,
    CompleteDailyQuest = 100, // not 8: saved counters depend on the number
};

} // namespace game
