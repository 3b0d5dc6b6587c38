// One of today's daily quests: its progress and whether its reward was taken.
#pragma once

#include "engine/serial/RecordFields.h"

#include <string>
#include <utility>

namespace game {

struct DailyQuestElementState {
    std::string id;
    int progress = 0;
    bool hasReceiveReward = false;

    DailyQuestElementState() = default;
    explicit DailyQuestElementState(std::string id_)
        : id(std::move(id_)) {}

    bool operator==(const DailyQuestElementState&) const = default;
    ENGINE_FIELDS(DailyQuestElementState, id, progress, hasReceiveReward)
};

} // namespace game
