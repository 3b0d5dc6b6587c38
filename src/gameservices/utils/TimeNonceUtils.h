// Time conversion and formatting, a code-unit XOR, the nonce digest and the random nonce text.
#pragma once

#include "gameservices/utils/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Vorn {

class Utils {
public:
    // Seconds since 1970-01-01T00:00:00Z; the instant is taken as it is, without a zone conversion.
    static double ConvertToUnixTime(DateTime time);
    static DateTime ConvertFromUnixTime(double seconds);

    // Whole parts of a number of seconds, truncated toward zero; hours are not wrapped at 24.
    static std::int32_t GetHours(float totalSeconds);
    static std::int32_t GetMinutes(float totalSeconds);
    static std::int32_t GetSeconds(float totalSeconds);

    // Minutes as "h:mm:00" from an hour on (either sign), else "mm:00"; each part keeps the sign.
    static std::string FormatTime(std::int32_t timeMinute);
    // Seconds as "h:mm:ss" from an hour on (either sign), else "mm:ss".
    static std::string FormatTimeSecond(std::int32_t timeSecond);

    // Each 16-bit unit combined with the key's unit at the same position modulo the key's length; its own
    // inverse. The result may hold zero units. An empty key throws std::invalid_argument.
    static std::u16string XOROperator(std::u16string_view input, std::u16string_view key);

    // Lowercase hexadecimal SHA-256 of the UTF-8 bytes (64 characters).
    static std::string GenerateSHA256NonceFromRawNonce(std::string_view rawNonce);

    static std::unordered_set<std::int32_t> ToHashSet(const std::vector<std::int32_t>& list) {
        return {list.begin(), list.end()};
    }

    // `length` characters of a 64-letter alphabet (without a capital W), drawn from the system's
    // cryptographic source without bias. A length of 0 or less throws std::invalid_argument.
    static std::string GenerateRandomString(std::int32_t length);

    static constexpr std::string_view NONCE_ALPHABET =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
};

} // namespace Vorn
