// The daily quests' calendar: UTC days of the game clock's Unix seconds.
#pragma once

#include <cstdint>

namespace game {

struct DailyQuestClock {
    static constexpr int64_t DAY_SECONDS = 86400;
    // The UTC day number of a time (days since 1970-01-01), rounding toward the past.
    static int64_t UtcDay(int64_t unixSeconds) {
        return unixSeconds >= 0 ? unixSeconds / DAY_SECONDS
                                : -((-unixSeconds + DAY_SECONDS - 1) / DAY_SECONDS);
    }
    static bool SameUtcDay(int64_t a, int64_t b) { return UtcDay(a) == UtcDay(b); }
    // 00:00 UTC of the day after the day of `unixSeconds`.
    static int64_t NextMidnight(int64_t unixSeconds) { return (UtcDay(unixSeconds) + 1) * DAY_SECONDS; }
};

} // namespace game
