// The counter of one achievement type (AchievementType's number) and id on an island.
#pragma once

#include "engine/serial/RecordFields.h"

#include <string>

namespace game {

struct AchievementState {
    int type = 0;
    std::string id;
    int count = 0;

    bool operator==(const AchievementState&) const = default;
    ENGINE_FIELDS(AchievementState, type, id, count)
};

} // namespace game
