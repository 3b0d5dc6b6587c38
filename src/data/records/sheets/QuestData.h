// A main-quest row of an island's quest sheet (also the task rows of a side-quest line).
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/serial/RecordFields.h"

#include <string>
#include <vector>

namespace game {

struct QuestData {
    std::string id;
    int mapId = 0;
    int type = 0;
    std::vector<CountObject> requirement;
    int unlockLevel = 0;
    std::vector<std::string> previous;
    int exp = 0;
    bool focus = false;
    std::vector<CountObject> rewards;
    bool useAchievement = false;
    std::string dialogId;
    std::vector<std::string> tutorialId;
    std::string autoComplete;
    std::string focusCell;
    bool isLastHiddenQuest = false;

    bool operator==(const QuestData&) const = default;
    ENGINE_FIELDS(QuestData, id, mapId, type, requirement, unlockLevel, previous, exp, focus, rewards,
                  useAchievement, dialogId, tutorialId, autoComplete, focusCell, isLastHiddenQuest)
};

} // namespace game
