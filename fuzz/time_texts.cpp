// The time texts the game reads: the server clock's date-time (ISO 8601, with and without a zone) and the
// sheets' day/month/year dates. A date-time that reads is written in the clock's own form and reads back to
// the same second.
#include "FuzzSupport.h"

#include "core/utils/Utils.h"
#include "engine/base/TimeUtil.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::QuietLog();
    const std::string_view text = fuzzing::Text(data, size);
    using engine::TimeUtil;
    for (const auto zone : {TimeUtil::MissingZone::Utc, TimeUtil::MissingZone::Local}) {
        const std::optional<double> seconds = TimeUtil::ParseIso8601(text, zone);
        if (!seconds) continue;
        fuzzing::Require(std::isfinite(*seconds), "a date-time reads as a non-finite number of seconds");
        // Within the calendar's years 1 to 9999 the clock's own form reads back to the same second.
        const double whole = std::floor(*seconds);
        if (whole < -62135596800.0 || whole > 253402300799.0) continue;
        const auto second = static_cast<std::int64_t>(whole);
        const std::optional<double> back = TimeUtil::ParseIso8601(TimeUtil::FormatIso8601(second));
        fuzzing::Require(back && *back == whole, "a date-time does not read back from its own form");
    }
    for (const char separator : {'/', '-', '.'}) {
        const game::DateTime date = game::Utils::ToDateTime(text, separator, ':', ',');
        const double unix = game::Utils::ConvertToUnixTime(date);
        fuzzing::Require(std::isfinite(unix), "a sheet date reads as a non-finite time");
        fuzzing::Require(std::fmod(unix, 86400.0) == 0.0, "a sheet date has a time of day");
    }
    return 0;
}
