// Calendar and clock arithmetic: Unix seconds and UTC civil dates, .NET ticks, local time, ISO-8601 text.
#include "engine/base/TimeUtil.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

namespace engine {

namespace {

using namespace std::chrono;

// Maps points in time between Unix seconds, civil dates, .NET ticks and ISO-8601 text. Unix
// seconds are the hub: the other forms are converted to or from them, and std::chrono does the
// calendar work. Division rounds down throughout, so that times before 1970 fall into the right
// day and second; plain C++ division would round -1 / 86400 to 0 instead of -1. The functions
// share no state, and only the local-time ones depend on the system's time zone.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01, negative before it. The month must be 1 to 12, as chrono leaves the
// result unspecified otherwise.
std::int64_t DaysFromCivil(int y, int m, int d) {
    return sys_days{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}}
        .time_since_epoch()
        .count();
}

// A forward-only reader over text it does not own, so the text must outlive it. At the end Peek
// yields a zero character, which matches no digit or separator, so the parser needs no bounds
// checks of its own.
class Cursor {
public:
    explicit Cursor(std::string_view text)
        : text_(text) {}
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++pos_;
        return true;
    }
    // Reads exactly `count` digits. On failure the digits already read stay consumed, so a caller
    // can't try another form from the same place.
    bool Digits(int count, int& out) {
        out = 0;
        for (int i = 0; i < count; ++i) {
            char c = Peek();
            if (c < '0' || c > '9') return false;
            out = out * 10 + (c - '0');
            ++pos_;
        }
        return true;
    }
    bool IsDigit() const { return Peek() >= '0' && Peek() <= '9'; }
    void SkipSpaces() {
        while (Peek() == ' ')
            ++pos_;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

bool TimeUtil::IsValidDate(int y, int m, int d) {
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    // ok() knows the month lengths and leap years: 2024-02-29 passes, 2023-02-29 does not.
    return year_month_day{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}}.ok();
}

CivilTime TimeUtil::UtcFromUnix(std::int64_t seconds) {
    std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
    // Because the days were rounded down, the rest is in 0 .. 86399 even for negative times: -1
    // gives day -1 and rest 86399, which is 23:59:59.
    std::int64_t rest = seconds - days * kSecondsPerDay;
    year_month_day ymd{sys_days{std::chrono::days{days}}};
    CivilTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

CivilTime TimeUtil::UtcFromUnixSeconds(double seconds) {
    // Rounding down keeps the fraction non-negative: -0.25 becomes second -1 plus 750,000,000 ns.
    // The value must be finite and fit 64 bits for the cast.
    double whole = std::floor(seconds);
    CivilTime t = UtcFromUnix(static_cast<std::int64_t>(whole));
    t.nanosecond = static_cast<int>(std::llround((seconds - whole) * 1e9));
    // A fraction just below 1 can round up to a full second. It is carried into the next second,
    // whose nanoseconds are 0.
    if (t.nanosecond >= 1'000'000'000) {
        t = UtcFromUnix(static_cast<std::int64_t>(whole) + 1);
    }
    return t;
}

std::int64_t TimeUtil::UnixFromUtc(const CivilTime& utc) {
    // Fields are summed without a range check, so hour 24 lands on the next midnight, which
    // ParseIso8601 relies on. Nanoseconds are left out.
    return DaysFromCivil(utc.year, utc.month, utc.day) * kSecondsPerDay + utc.hour * 3600 + utc.minute * 60 +
           utc.second;
}

double TimeUtil::UnixSecondsFromUtc(const CivilTime& utc) {
    return static_cast<double>(UnixFromUtc(utc)) + utc.nanosecond / 1e9;
}

std::int64_t TimeUtil::NextUtcMidnight(std::int64_t seconds) {
    // A time exactly at midnight gives the following one: 86400 maps to 172800, while -1 maps to
    // 0.
    return (FloorDiv(seconds, kSecondsPerDay) + 1) * kSecondsPerDay;
}

std::int32_t TimeUtil::DateKey(std::int64_t seconds) {
    CivilTime t = UtcFromUnix(seconds);
    // Keys sort in date order, but their difference is no day count: 20260131 and 20260201 are 70
    // apart.
    return t.year * 10000 + t.month * 100 + t.day;
}

std::int64_t TimeUtil::UnixToTicks(std::int64_t seconds) {
    constexpr std::int64_t kMinSeconds = -kUnixEpochTicks / kTicksPerSecond;
    constexpr std::int64_t kMaxSeconds = (kMaxTicks - kUnixEpochTicks) / kTicksPerSecond;
    // Both limits are tested before the multiplication, which could otherwise overflow 64 bits.
    if (seconds <= kMinSeconds) return 0;
    if (seconds > kMaxSeconds) return kMaxTicks;
    return kUnixEpochTicks + seconds * kTicksPerSecond;
}

std::int64_t TimeUtil::UnixSecondsToTicks(double seconds) {
    // NaN compares false with both limits below, so it needs its own answer. The limits also catch
    // infinities and values too large for the cast.
    if (std::isnan(seconds)) return kUnixEpochTicks;
    if (seconds < -1e12) return 0;
    if (seconds > 1e12) return kMaxTicks;
    // Whole seconds and the fraction apart: the ticks themselves are beyond a double's exact range.
    double whole = std::floor(seconds);
    std::int64_t ticks = UnixToTicks(static_cast<std::int64_t>(whole));
    if (ticks == 0 || ticks == kMaxTicks) return ticks;
    ticks += std::llround((seconds - whole) * kTicksPerSecond);
    // In the last second of year 9999 the rounded fraction can reach one tick past the maximum.
    return std::min(ticks, kMaxTicks);
}

std::int64_t TimeUtil::TicksToUnix(std::int64_t ticks) {
    return FloorDiv(ticks - kUnixEpochTicks, kTicksPerSecond);
}

double TimeUtil::TicksToUnixSeconds(std::int64_t ticks) {
    std::int64_t whole = TicksToUnix(ticks);
    // The rest is 0 to 9,999,999 ticks. One tick before the epoch gives whole -1 and rest
    // 9,999,999, hence -0.0000001.
    std::int64_t rest = ticks - kUnixEpochTicks - whole * kTicksPerSecond;
    return static_cast<double>(whole) + static_cast<double>(rest) / kTicksPerSecond;
}

CivilTime TimeUtil::LocalFromUnix(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // When the system can't convert the time, UTC stands in for local time, and LocalOffsetSeconds
    // then gives 0.
    if (localtime_r(&t, &tm) == nullptr) return UtcFromUnix(seconds);
    CivilTime c;
    c.year = tm.tm_year + 1900;
    c.month = tm.tm_mon + 1;
    c.day = tm.tm_mday;
    c.hour = tm.tm_hour;
    c.minute = tm.tm_min;
    c.second = tm.tm_sec;
    return c;
}

std::int64_t TimeUtil::LocalOffsetSeconds(std::int64_t seconds) {
    CivilTime local = LocalFromUnix(seconds);
    // Reading the local clock as if it were UTC shifts it by exactly the offset: at 0 in a UTC+7
    // zone it shows 07:00, giving 25200.
    return UnixFromUtc(local) - seconds;
}

std::optional<double> TimeUtil::ParseIso8601(std::string_view text, MissingZone missing) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    Cursor in(text);
    CivilTime t;
    if (!in.Digits(4, t.year)) return std::nullopt;
    // The first dash settles the form: with it the second dash is required, without it the day
    // must follow the month directly.
    bool extended = in.Take('-');
    if (!in.Digits(2, t.month)) return std::nullopt;
    if (extended && !in.Take('-')) return std::nullopt;
    if (!in.Digits(2, t.day)) return std::nullopt;
    if (!IsValidDate(t.year, t.month, t.day)) return std::nullopt;

    // A space is consumed before the digit test. If no digit follows, the time stays 00:00:00 and
    // parsing goes on with the zone, so "2026-01-01 Z" is accepted.
    if (in.Take('T') || in.Take('t') || (in.Peek() == ' ' && (in.Take(' '), in.IsDigit()))) {
        if (!in.Digits(2, t.hour)) return std::nullopt;
        bool colon = in.Take(':');
        if (!in.Digits(2, t.minute)) return std::nullopt;
        // Seconds are optional. Without a colon after the hour, two more digits count as seconds,
        // as in "083015".
        if (in.Take(':') || (!colon && in.IsDigit())) {
            if (!in.Digits(2, t.second)) return std::nullopt;
            if (in.Take('.') || in.Take(',')) {
                if (!in.IsDigit()) return std::nullopt;
                // The first decimal is worth 100,000,000 ns, so ".5" gives 500,000,000. After nine
                // digits the scale is 0, and further digits are consumed without effect.
                int scale = 100'000'000;
                while (in.IsDigit()) {
                    int digit = 0;
                    in.Digits(1, digit);
                    t.nanosecond += digit * scale;
                    scale /= 10;
                }
            }
        }
    }
    if (t.hour > 24 || t.minute > 59 || t.second > 59) return std::nullopt;
    if (t.hour == 24 && (t.minute != 0 || t.second != 0 || t.nanosecond != 0)) return std::nullopt;

    std::int64_t offset = 0;
    bool hasZone = false;
    in.SkipSpaces();
    if (in.Take('Z') || in.Take('z')) {
        hasZone = true;
    } else if (in.Peek() == '+' || in.Peek() == '-') {
        int sign = in.Peek() == '-' ? -1 : 1;
        in.Take(in.Peek());
        int hours = 0, minutes = 0;
        if (!in.Digits(2, hours)) return std::nullopt;
        if (in.Take(':') || in.IsDigit()) {
            if (!in.Digits(2, minutes)) return std::nullopt;
        }
        if (hours > 14 || minutes > 59) return std::nullopt;
        // The offset is east of UTC and is subtracted later: 08:30+07:00 becomes 01:30 UTC.
        offset = sign * (hours * 3600 + minutes * 60);
        hasZone = true;
    }
    if (!in.AtEnd()) return std::nullopt;

    double seconds = UnixSecondsFromUtc(t) - static_cast<double>(offset);
    if (!hasZone && missing == MissingZone::Local) {
        // The local offset of that wall-clock time: try the offset at the naive instant, then correct once.
        auto naive = static_cast<std::int64_t>(std::floor(seconds));
        std::int64_t guess = LocalOffsetSeconds(naive);
        // The second lookup matters near a clock change. For 03:30 in New York on 2024-03-10, the
        // first gives -5 hours and the second, at 08:30 UTC, gives -4, so the result is 07:30 UTC.
        guess = LocalOffsetSeconds(naive - guess);
        seconds -= static_cast<double>(guess);
    }
    return seconds;
}

std::string TimeUtil::FormatIso8601(std::int64_t seconds) {
    CivilTime t = UtcFromUnix(seconds);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

} // namespace engine
