// Shared helpers: time conversion and formatting, the save-text scramble, nonce helpers.
#include "core/utils/Utils.h"

#include "engine/base/Crypto.h"
#include "engine/base/DotNetFormat.h"
#include "engine/base/Log.h"
#include "engine/base/TimeUtil.h"

#include <cmath>
#include <stdexcept>

namespace game {

// Converts between dates, seconds and display texts, and holds the save-text scramble, nonce and
// Roman numeral helpers. The functions keep no state between calls. DateTime counts ticks from
// 1970 while the engine's tick values count from year 1, so kUnixEpochTicks is the shift between
// the two. A date that does not read comes back as MinDateTime, whereas a bad nonce length or
// numeral throws.
std::u16string Utils::XOROperator(std::u16string_view text) {
    static_assert(KEY.size() == 7, "the scramble key has 7 letters");
    std::u16string out(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        out[i] = static_cast<char16_t>(text[i] ^ static_cast<char16_t>(KEY[i % KEY.size()]));
    }
    return out;
}

// The count becomes a double before the division, so fractions survive: 15,000,000 ticks give 1.5.
double Utils::ConvertToUnixTime(DateTime dateTime) {
    return static_cast<double>(dateTime.time_since_epoch().count()) / engine::TimeUtil::kTicksPerSecond;
}

DateTime Utils::ConvertFromUnixTime(double seconds) {
    const int64_t ticks = engine::TimeUtil::UnixSecondsToTicks(seconds) - engine::TimeUtil::kUnixEpochTicks;
    return DateTime(Ticks(ticks));
}

DateTime Utils::MinDateTime() {
    return DateTime(Ticks(-engine::TimeUtil::kUnixEpochTicks));
}

int Utils::GetDays(float s) {
    return static_cast<int>(s / 86400);
}
int Utils::GetHours(float s) {
    return static_cast<int>(s / 3600);
}
// Hours left after the whole days: 90000 seconds are 25 hours, which gives 1.
int Utils::GetHoursInDay(float s) {
    return GetHours(s) % 24;
}
int Utils::GetMinutes(float s) {
    return static_cast<int>(s / 60) % 60;
}
int Utils::GetSeconds(float s) {
    return static_cast<int>(std::fmod(s, 60.0f));
}

// The hour form starts at one whole hour in either direction, since division truncates toward
// zero: 125 gives "2h 05m 00s", 45 gives "45m 00s".
std::string Utils::FormatTime(int minutes) {
    if (minutes >= 60 || minutes < -59) {
        return engine::DotNetFormat::Format("{0:0}h {1:00}m {2:00}s", minutes / 60, minutes % 60, 0);
    }
    return engine::DotNetFormat::Format("{0:00}m {1:00}s", minutes % 60, 0);
}

// 3725 splits into 3725 / 3600 = 1, 125 / 60 = 2 and 5, shown as "1h 02m 05s"; below an hour the
// hour field is left out.
std::string Utils::FormatTimeSecond(int s) {
    if (s >= 3600 || s < -3599) {
        return engine::DotNetFormat::Format("{0:0}h {1:00}m {2:00}s", s / 3600, (s % 3600) / 60, s % 60);
    }
    return engine::DotNetFormat::Format("{0:00}m {1:00}s", (s % 3600) / 60, s % 60);
}

// From one full day on, the seconds give way to the day count: 90061 reads "1d 01h 01m", while
// 3725 reads "01h 02m 05s".
std::string Utils::FormatTimeDay(int s) {
    if (s > 86399 || s < -86399) {
        return engine::DotNetFormat::Format("{0:0}d {1:00}h {2:00}m", s / 86400, (s / 3600) % 24,
                                            (s / 60) % 60);
    }
    return engine::DotNetFormat::Format("{0:00}h {1:00}m {2:00}s", (s / 3600) % 24, (s / 60) % 60, s % 60);
}

// GCC 12 reports a possible overlap in the string building below (its -Wrestrict and
// -Wstringop-overflow false positives, GCC bug 105329); silenced here only.
#if defined(__GNUC__) && !defined(__clang__) // the two warnings are GCC's own
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
// The last two separators are unnamed because the time of day is never read. With '/' as
// separator, " 5/3/2024 10:00" gives midnight UTC of 5 March 2024.
DateTime Utils::ToDateTime(std::string_view text, char dateSpliter, char, char) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    std::string collapsed(text);
    // Each pass shortens the text by one character, so the loop ends; three spaces take two
    // passes. Tabs inside the text are not collapsed.
    for (std::size_t pos; (pos = collapsed.find("  ")) != std::string::npos;)
        collapsed.replace(pos, 2, " ");
    const std::string datePart = collapsed.substr(0, collapsed.find(' '));

    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= datePart.size(); ++i) {
        // The end of the text counts as a separator, which stores the last piece; without it
        // "5/3/2024" would yield only two parts.
        if (i == datePart.size() || datePart[i] == dateSpliter) {
            parts.push_back(datePart.substr(start, i - start));
            start = i + 1;
        }
    }
    // Parts after the third are ignored.
    if (parts.size() < 3) return MinDateTime();
    auto day = engine::DotNetFormat::ParseInt(parts[0]);
    auto month = engine::DotNetFormat::ParseInt(parts[1]);
    auto year = engine::DotNetFormat::ParseInt(parts[2]);
    // The three numbers must be known to exist before they are dereferenced for the calendar
    // check.
    if (!day || !month || !year || !engine::TimeUtil::IsValidDate(*year, *month, *day)) return MinDateTime();
    engine::CivilTime civil;
    civil.year = *year;
    civil.month = *month;
    civil.day = *day;
    return DateTime(Ticks(engine::TimeUtil::UnixFromUtc(civil) * engine::TimeUtil::kTicksPerSecond));
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

std::string Utils::GenerateRandomString(int length) {
    if (length <= 0) throw std::invalid_argument("Expected nonce to have positive length");
    static constexpr std::string_view charset =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
    std::string result;
    result.reserve(static_cast<std::size_t>(length));
    while (result.size() < static_cast<std::size_t>(length)) {
        for (uint8_t byte : engine::Crypto::RandomBytes(16)) {
            // The last batch usually holds more bytes than needed; the rest is dropped.
            if (result.size() >= static_cast<std::size_t>(length)) break;
            // Bytes beyond the charset are discarded, not mapped onto it, so each character stays
            // equally likely. With 64 characters about a quarter of the bytes are kept, some 4 out
            // of each 16, hence the outer loop.
            if (byte < charset.size()) result.push_back(charset[byte]);
        }
    }
    return result;
}

std::string Utils::GenerateSHA256NonceFromRawNonce(std::string_view raw) {
    return engine::Crypto::Sha256Hex(raw);
}

std::string Utils::ToRoman(int number) {
    if (number < 0 || number > 3999) throw std::out_of_range("Insert value betwheen 1 and 3999");
    // Must stay in descending order with the subtractive pairs in place, because the loop takes
    // the largest value that fits: 1994 gives M, CM, XC, IV. With 900 missing, it would produce
    // DCCCC.
    static constexpr std::pair<int, const char*> numerals[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    std::string out;
    for (const auto& [value, text] : numerals) {
        while (number >= value) {
            out += text;
            number -= value;
        }
    }
    return out;
}

int64_t Utils::GetNextDayUnixTime(int64_t t) {
    return engine::TimeUtil::NextUtcMidnight(t);
}

void Utils::ThrowNotDefined(std::string_view text, std::string_view enumName) {
    throw std::invalid_argument(std::string(text) + " is not defined in " + std::string(enumName));
}

void Utils::LogSizeLine(std::string_view name, std::size_t bytes) {
    engine::Log::Info("Size of " + std::string(name) + " is " + std::to_string(bytes) + " bytes");
}

} // namespace game
