// A board as the back end sends it: the asking player's standing and the rows as texts.
#pragma once

#include "engine/serial/RecordFields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::Models {

struct LeaderboardInfoRaw {
    std::string username;
    std::string avatar;
    std::int64_t score = 0;
    std::int32_t rank = 0;
    std::int32_t limit = 0;
    std::vector<std::string> leaderboard;
    ENGINE_FIELDS(LeaderboardInfoRaw, username, avatar, score, rank, limit, leaderboard)
};

} // namespace Vorn::Models
