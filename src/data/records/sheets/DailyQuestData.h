// A daily quest row of "ConfigDailyQuests".
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/serial/RecordFields.h"

#include <string>

namespace game {

struct DailyQuestData {
    std::string id;
    CountObject reward;
    int requirement = 0;

    bool operator==(const DailyQuestData&) const = default;
    ENGINE_FIELDS(DailyQuestData, id, reward, requirement)
};

} // namespace game
