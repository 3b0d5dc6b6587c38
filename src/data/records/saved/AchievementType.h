// The kinds of achievement counter; the number is what AchievementState.type saves.
#pragma once

#include "core/ids/EnumNames.h"

namespace game {

// Numbers the kinds of achievement counter and pairs each number with its text name. The numbers
// run from 0 to 7 and then jump to 100, so code that uses them as positions must allow for the
// gap. A new kind needs both an enumerator and a row in the name table.
enum class AchievementType : int {
    MiningResource = 0,
    ReceiveItem = 1,
    BuildHouse = 2,
    StartCrafting = 3,
    ConsumeItem = 4,
    ReachZone = 5,
    PlaceDecor = 6,
    CompleteQuest = 7,
    // DataWrapperQuest takes this value as MAX_ACHIEVEMENT_TYPE, so a kind numbered above 100
    // needs that limit raised too.
    CompleteDailyQuest = 100, // not 8: saved counters depend on the number
};

// The names, for Utils::ConvertStringToEnum.
inline EnumNameTable<AchievementType> EnumNames(AchievementType) {
    using A = AchievementType;
    static constexpr EnumMember<A> names[] = {{A::MiningResource, "MiningResource"},
                                              {A::ReceiveItem, "ReceiveItem"},
                                              {A::BuildHouse, "BuildHouse"},
                                              {A::StartCrafting, "StartCrafting"},
                                              {A::ConsumeItem, "ConsumeItem"},
                                              {A::ReachZone, "ReachZone"},
                                              {A::PlaceDecor, "PlaceDecor"},
                                              {A::CompleteQuest, "CompleteQuest"},
                                              {A::CompleteDailyQuest, "CompleteDailyQuest"}};
    return {"AchievementType", names};
}

} // namespace game
