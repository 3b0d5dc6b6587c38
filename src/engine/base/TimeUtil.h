// Calendar and clock arithmetic: Unix seconds and UTC civil dates, .NET ticks, local time, ISO-8601 text.
// Nothing here reads a clock; every function maps the time it is given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A calendar date and time of day, proleptic Gregorian, no zone attached.
struct CivilTime {
    int year = 1970;
    int month = 1; // 1 .. 12
    int day = 1;   // 1 .. 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int nanosecond = 0;

    bool operator==(const CivilTime&) const = default;
};

class TimeUtil {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    // .NET ticks (100 ns since 0001-01-01T00:00:00) of 1970-01-01T00:00:00Z.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    // .NET's largest ticks value, 9999-12-31T23:59:59.9999999.
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
    static constexpr std::int64_t kSecondsPerDay = 86'400;

    // Whole seconds round down, so -1 is 1969-12-31T23:59:59.
    static CivilTime UtcFromUnix(std::int64_t seconds);
    static CivilTime UtcFromUnixSeconds(double seconds);
    static std::int64_t UnixFromUtc(const CivilTime& utc);
    static double UnixSecondsFromUtc(const CivilTime& utc);

    // The Unix time of the UTC midnight that ends the day of `seconds`.
    static std::int64_t NextUtcMidnight(std::int64_t seconds);
    // The UTC calendar day as year * 10000 + month * 100 + day (20260101).
    static std::int32_t DateKey(std::int64_t seconds);

    // Saturated to .NET's range 0 .. kMaxTicks.
    static std::int64_t UnixToTicks(std::int64_t seconds);
    static std::int64_t UnixSecondsToTicks(double seconds);
    // Whole seconds, rounded down.
    static std::int64_t TicksToUnix(std::int64_t ticks);
    static double TicksToUnixSeconds(std::int64_t ticks);

    // Local time through the system's time zone (localtime_r).
    static CivilTime LocalFromUnix(std::int64_t seconds);
    // Seconds east of UTC at that moment.
    static std::int64_t LocalOffsetSeconds(std::int64_t seconds);

    static bool IsValidDate(int year, int month, int day);

    enum class MissingZone { Utc, Local };
    // Unix seconds (with fraction) of an ISO-8601 date or date-time. Accepted, leniently: "2026-01-01",
    // "2026-01-01T08:30", "2026-01-01 08:30:15.1234567", the basic form "20260101T083015", a 't' or a space
    // as separator, a zone "Z", "+07:00", "+0700" or "-07", or none (then `missing` decides). Fields must
    // be in range (24:00:00 is the end of the day); years 1 to 9999. Anything else gives none.
    static std::optional<double> ParseIso8601(std::string_view text, MissingZone missing = MissingZone::Utc);
    // "2026-01-01T00:00:00Z".
    static std::string FormatIso8601(std::int64_t seconds);
};

} // namespace engine
