// Shared helpers: time conversion and formatting, the save-text scramble, nonce helpers, collections.
#pragma once

#include "BuildSettings.h"
#include "core/ids/EnumNames.h"
#include "engine/base/Random.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace game {

// A UTC date and time with the resolution of .NET ticks (100 ns).
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
using DateTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

class Utils {
public:
    // The scramble key: a build setting of 7 lowercase letters.
    static constexpr std::string_view KEY = buildsettings::SAVE_KEY;
    // 2000-01-01T00:00:00Z: repairs stamps that were counted from 2000 instead of 1970.
    static constexpr int32_t TIME_DIFFERENT = 946684800;
    static constexpr int32_t TIME_DIFFERENT_24 = 700000000;

    // Each 16-bit code unit combined by exclusive-or with the key's unit at the same position modulo 7.
    // Its own inverse; the result may hold zero units and is never a C string.
    static std::u16string XOROperator(std::u16string_view text);

    static double ConvertToUnixTime(DateTime dateTime);
    static DateTime ConvertFromUnixTime(double seconds);
    // The smallest date value (0001-01-01T00:00:00).
    static DateTime MinDateTime();

    // Whole parts of a number of seconds, truncated toward zero.
    static int GetDays(float s);
    static int GetHours(float s);
    static int GetHoursInDay(float s);
    static int GetMinutes(float s);
    static int GetSeconds(float s);

    static std::string FormatTime(int minutes);
    static std::string FormatTimeSecond(int seconds);
    static std::string FormatTimeDay(int seconds);
    static std::string FormatTimeSingle(int seconds) { return FormatTimeDay(seconds); }

    // The date (time of day dropped) of "day<sep>month<sep>year ..."; the smallest date when it does not
    // read.
    static DateTime ToDateTime(std::string_view text, char dateSpliter, char timeSpliter,
                               char millisecondSpliter);

    static std::unordered_set<int> ToHashSet(const std::vector<int>& list) {
        return {list.begin(), list.end()};
    }

    // From the count down to 2: k uniform in [0, n), swap items k and n - 1 (the engine's generator).
    template <class T> static void Shuffle(std::vector<T>& list) { engine::Random::Instance().Shuffle(list); }

    // `length` characters of a nonce alphabet from cryptographic random bytes; length 0 or less is an error.
    static std::string GenerateRandomString(int length);
    static std::string GenerateSHA256NonceFromRawNonce(std::string_view raw);

    // Roman numerals for 1 to 3999; "" for 0; an error for other values.
    static std::string ToRoman(int number);
    // The UTC midnight that follows the day of `t`.
    static int64_t GetNextDayUnixTime(int64_t t);

    // The member of E named exactly `text` (case-sensitive, no trimming; numbers are not names), read
    // through E's own name table (EnumNames.h); any other text throws std::invalid_argument with
    // "{0} is not defined in {1}" (the text, the enumeration's name).
    template <class E>
    requires std::is_enum_v<E>
    static E ConvertStringToEnum(std::string_view text) {
        const EnumNameTable<E> table = EnumNames(E{});
        for (const EnumMember<E>& member : table.members)
            if (member.name == text) return member.value;
        ThrowNotDefined(text, table.enumName);
    }

    // There is no GetCoroutinename or GetMethodName: they would read a routine's or a delegate's method
    // name by reflection, which C++ does not have. Callers pass the name themselves
    // (ManagerExtension::InvokeUnique takes it as text) or keep the routine's handle to stop it.

    // Logs "Size of <name> is <bytes> bytes" at information level: the size of the object's type (what
    // an instance of it occupies, not what it owns on the heap).
    template <class T> static void LogSize(std::string_view name, const T&) { LogSizeLine(name, sizeof(T)); }

private:
    [[noreturn]] static void ThrowNotDefined(std::string_view text, std::string_view enumName);
    static void LogSizeLine(std::string_view name, std::size_t bytes);
};

} // namespace game
