// One row of a global, country or season board, read from its "|"-joined text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Vorn::Models {

// "countryCode|country|userId|userName|avatar|score[|self]": the seventh part is "0" on the asking
// player's own row.
struct LeaderboardItem {
    std::string countryCode;
    std::string country;
    std::string userId;
    std::string userName;
    std::string avatar;
    std::int64_t score = 0;
    bool isSelf = false;

    // A score that is not a whole number gives 0; fewer than six parts throws.
    static LeaderboardItem From(std::string_view row);
};

} // namespace Vorn::Models
