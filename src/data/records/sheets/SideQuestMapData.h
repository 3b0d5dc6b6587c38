// The side-quest sheet of one island: lifetime, premium pack, milestones and tasks.
#pragma once

#include "data/records/sheets/QuestData.h"
#include "data/records/sheets/SideQuestMilestoneData.h"
#include "engine/serial/RecordFields.h"

#include <string>
#include <vector>

namespace game {

struct SideQuestMapData {
    int mapId = 0;
    int lifeTime = 0;
    std::string premiumPackName;
    std::vector<SideQuestMilestoneData> milestones;
    std::vector<QuestData> quests;

    bool operator==(const SideQuestMapData&) const = default;
    ENGINE_FIELDS(SideQuestMapData, mapId, lifeTime, premiumPackName, milestones, quests)
};

} // namespace game
