// Calendar dates, ticks, local time and ISO-8601 parsing.
#include "engine/base/TimeUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

using engine::CivilTime;
using engine::TimeUtil;

// 20454 days of 86400 seconds after the epoch.
constexpr std::int64_t k2026 = 1767225600; // 2026-01-01T00:00:00Z

TEST(TimeUtil, UnixSecondsAndCivilDatesAgree) {
    struct Case {
        std::int64_t seconds;
        CivilTime utc;
    };
    // Second -1 needs division that rounds down: it is day -1 with 86399 seconds left over, the
    // end of 1969. The 2000 entries cover a century year that does have a leap day, 2147483647 is
    // the largest signed 32-bit time, and the last two are the first second of year 1 and the last
    // of year 9999.
    const Case cases[] = {
        {0, {1970, 1, 1, 0, 0, 0}},
        {-1, {1969, 12, 31, 23, 59, 59}},
        {946684800, {2000, 1, 1, 0, 0, 0}},
        {951782400, {2000, 2, 29, 0, 0, 0}},
        {k2026, {2026, 1, 1, 0, 0, 0}},
        {k2026 + 86399, {2026, 1, 1, 23, 59, 59}},
        {2147483647, {2038, 1, 19, 3, 14, 7}},
        {-62135596800, {1, 1, 1, 0, 0, 0}},
        {253402300799, {9999, 12, 31, 23, 59, 59}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeUtil::UtcFromUnix(c.seconds), c.utc) << c.seconds;
        EXPECT_EQ(TimeUtil::UnixFromUtc(c.utc), c.seconds);
    }
    // 1.25 is exact in binary, so the nanoseconds can be compared for equality.
    CivilTime fraction = TimeUtil::UtcFromUnixSeconds(1.25);
    EXPECT_EQ(fraction.second, 1);
    EXPECT_EQ(fraction.nanosecond, 250000000);
    EXPECT_DOUBLE_EQ(TimeUtil::UnixSecondsFromUtc(fraction), 1.25);
    // The key is year * 10000 + month * 100 + day, and the hour added here does not change it.
    EXPECT_EQ(TimeUtil::DateKey(k2026 + 3600), 20260101);
    EXPECT_FALSE(TimeUtil::IsValidDate(2026, 2, 29));
    EXPECT_TRUE(TimeUtil::IsValidDate(2024, 2, 29));
    // 1900 divides by 100 but not by 400, so it has no leap day.
    EXPECT_FALSE(TimeUtil::IsValidDate(1900, 2, 29));
}

TEST(TimeUtil, NextUtcMidnightEndsTheDay) {
    // At midnight exactly the answer is the following midnight, so the result is later than the
    // input even on the boundary.
    EXPECT_EQ(TimeUtil::NextUtcMidnight(k2026), k2026 + 86400);
    EXPECT_EQ(TimeUtil::NextUtcMidnight(k2026 - 1), k2026);
    EXPECT_EQ(TimeUtil::NextUtcMidnight(k2026 + 86399), k2026 + 86400);
    // Before the epoch the day must be rounded down: second -1 belongs to day -1, which ends at 0.
    EXPECT_EQ(TimeUtil::NextUtcMidnight(-1), 0);
}

TEST(TimeUtil, TicksCountHundredNanosecondsFromYearOne) {
    // (1767225600 + 62135596800) seconds times 10,000,000 ticks.
    EXPECT_EQ(TimeUtil::UnixToTicks(k2026), 639028224000000000LL);
    EXPECT_EQ(TimeUtil::TicksToUnix(639028224000000000LL), k2026);
    EXPECT_EQ(TimeUtil::UnixToTicks(0), TimeUtil::kUnixEpochTicks);
    EXPECT_EQ(TimeUtil::UnixToTicks(-62135596800), 0) << "0001-01-01";
    EXPECT_EQ(TimeUtil::UnixToTicks(-99999999999), 0) << "saturated below";
    // Multiplied out, this would be about 1.06e19 ticks, more than a signed 64-bit value holds, so
    // the limit has to be applied before the multiplication.
    EXPECT_EQ(TimeUtil::UnixToTicks(999999999999), TimeUtil::kMaxTicks) << "saturated above";
    // Truncating toward zero would give 0 for this single tick before the epoch.
    EXPECT_EQ(TimeUtil::TicksToUnix(TimeUtil::kUnixEpochTicks - 1), -1) << "rounds down";
    EXPECT_DOUBLE_EQ(TimeUtil::TicksToUnixSeconds(TimeUtil::kUnixEpochTicks + 15000000), 1.5);
    EXPECT_EQ(TimeUtil::UnixSecondsToTicks(1.5), TimeUtil::kUnixEpochTicks + 15000000);
}

TEST(TimeUtil, LocalTimeFollowsTheSystemZone) {
    const char* previous = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    std::string saved = previous ? previous : "";
    // POSIX counts TZ offsets westward, hence the minus sign for a zone in the east.
    setenv("TZ", "XYZ-3", 1); // three hours east of UTC, no daylight saving
    // Makes the C library reread TZ. It is called again after the variable is restored, so that
    // later tests run in the original zone.
    tzset();
    EXPECT_EQ(TimeUtil::LocalOffsetSeconds(k2026), 3 * 3600);
    EXPECT_EQ(TimeUtil::LocalFromUnix(k2026), (CivilTime{2026, 1, 1, 3, 0, 0}));
    EXPECT_EQ(TimeUtil::ParseIso8601("2026-01-01T03:00:00", TimeUtil::MissingZone::Local), k2026);
    if (previous) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        // A variable that was unset is removed again, because an empty TZ can select a different
        // zone than an absent one.
        unsetenv("TZ");
    }
    tzset();
}

TEST(TimeUtil, ParsesIso8601Leniently) {
    struct Case {
        const char* text;
        double seconds;
    };
    // A missing zone is read as UTC, and an offset is subtracted: 07:00 at +07:00 is 00:00, and
    // 19:30 at -04:30 is 24:00, the next midnight. Hour 24 is accepted in that exact form.
    const Case cases[] = {
        {"2026-01-01T00:00:00Z", k2026},
        {"2026-01-01", k2026},
        {"2026-01-01T00:00", k2026},
        {"2026-01-01 00:00:00", k2026},
        {"2026-01-01t00:00:00z", k2026},
        {"  2026-01-01T00:00:00Z ", k2026},
        {"20260101T000000Z", k2026},
        {"2026-01-01T07:00:00+07:00", k2026},
        {"2026-01-01T07:00:00+0700", k2026},
        {"2026-01-01T07:00:00+07", k2026},
        {"2025-12-31T19:30:00-04:30", k2026},
        {"2026-01-01T00:00:00 Z", k2026},
        {"2026-01-01T00:00:00.5Z", k2026 + 0.5},
        {"2026-01-01T00:00:00,25Z", k2026 + 0.25},
        {"2026-01-01T00:00:00.1234567Z", k2026 + 0.1234567},
        {"2025-12-31T24:00:00Z", k2026},
    };
    for (const Case& c : cases) {
        auto seconds = TimeUtil::ParseIso8601(c.text);
        // Stops the test before an empty result is dereferenced below.
        ASSERT_TRUE(seconds) << c.text;
        // Near this date a double resolves steps of about 2.4e-7 seconds, so .1234567 cannot be
        // held exactly.
        EXPECT_NEAR(*seconds, c.seconds, 1e-6) << c.text;
    }
    // The form may vary but the values may not: month, day, hour, minute, second and offset must
    // be in range, hour 24 allows nothing after it, a fraction needs digits, and text left over
    // after the zone is refused.
    const char* bad[] = {"",
                         "2026",
                         "2026-13-01",
                         "2026-02-29",
                         "2026-01-32T00:00:00Z",
                         "2026-01-01T25:00:00Z",
                         "2026-01-01T24:00:01Z",
                         "2026-01-01T10:60:00Z",
                         "2026-01-01T10:00:60Z",
                         "2026-01-01T10:00:00+15:00",
                         "2026-01-01T10:00:00Zjunk",
                         "2026-01-01T10:00:00.Z",
                         "0000-01-01",
                         "yesterday"};
    for (const char* text : bad)
        EXPECT_FALSE(TimeUtil::ParseIso8601(text)) << text;
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds.
    EXPECT_EQ(TimeUtil::FormatIso8601(k2026 + 3723), "2026-01-01T01:02:03Z");
}

} // namespace
