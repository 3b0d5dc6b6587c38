// A board as the client hands it out: the asking player's standing and the rows read.
#pragma once

#include "gameservices/events/LeaderboardInfoRaw.h"
#include "gameservices/events/LeaderboardItem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn::Models {

struct LeaderboardInfo {
    std::string username;
    std::string avatar;
    std::int64_t score = 0;
    std::int32_t rank = 0;
    std::int32_t limit = 0;
    std::vector<LeaderboardItem> leaderboard;

    // Rows converted in order; a malformed row throws.
    static LeaderboardInfo From(const LeaderboardInfoRaw& raw);
    // A board reply: an empty text, text that is no board object, or a malformed row throws.
    static LeaderboardInfo FromReply(std::string_view reply);
};

} // namespace Vorn::Models
