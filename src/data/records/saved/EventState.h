// One running leaderboard event, keyed by its trigger point, with the milestones claimed.
#pragma once

#include "engine/serial/RecordFields.h"

#include <string>
#include <vector>

namespace game {

struct EventState {
    std::string id;
    std::string triggerPoint;
    int score = 0;
    std::vector<int> rewardsClaimed;

    bool operator==(const EventState&) const = default;
    ENGINE_FIELDS(EventState, id, triggerPoint, score, rewardsClaimed)
};

} // namespace game
