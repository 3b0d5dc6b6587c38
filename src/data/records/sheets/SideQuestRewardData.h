// The reward of one side-quest milestone track.
#pragma once

#include "engine/serial/RecordFields.h"

#include <string>

namespace game {

struct SideQuestRewardData {
    std::string id;
    int quantity = 0;
    bool hasDescription = false;
    bool hasSpecialBackground = false;

    bool operator==(const SideQuestRewardData&) const = default;
    ENGINE_FIELDS(SideQuestRewardData, id, quantity, hasDescription, hasSpecialBackground)
};

} // namespace game
