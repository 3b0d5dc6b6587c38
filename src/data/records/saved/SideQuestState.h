// The side-quest line of one island: points, next milestone (from 1), rewards taken and its tasks.
#pragma once

#include "data/records/saved/SideQuestElementState.h"
#include "engine/serial/RecordFields.h"

#include <vector>

namespace game {

struct SideQuestState {
    int mapId = 0;
    int initTimeStamp = 0;
    int currentPoint = 0;
    int progress = 0;
    int currentMilestone = 1;
    bool completed = false;
    std::vector<int> rewardReceived;
    std::vector<SideQuestElementState> quests;

    bool operator==(const SideQuestState&) const = default;
    ENGINE_FIELDS(SideQuestState, mapId, initTimeStamp, currentPoint, progress, currentMilestone, completed,
                  rewardReceived, quests)
};

} // namespace game
