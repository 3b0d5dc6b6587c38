// Today's set of daily quests: when it was drawn, whether the whole-set reward was taken.
#pragma once

#include "data/records/saved/DailyQuestElementState.h"
#include "engine/serial/RecordFields.h"

#include <vector>

namespace game {

struct DailyQuestState {
    int timeStampInit = 0;
    bool hasReceiveReward = false;
    std::vector<DailyQuestElementState> activeQuests;

    bool operator==(const DailyQuestState&) const = default;
    ENGINE_FIELDS(DailyQuestState, timeStampInit, hasReceiveReward, activeQuests)
};

} // namespace game
