// Time conversion and formatting, a code-unit XOR, the nonce digest and the random nonce text.
#include "gameservices/utils/TimeNonceUtils.h"

#include "engine/base/Crypto.h"
#include "engine/base/DotNetFormat.h"

#include <cmath>
#include <stdexcept>

namespace Vorn {

// The count is made a double before the division, so fractions survive: 15,000,000 ticks after the
// epoch give 1.5.
double Utils::ConvertToUnixTime(DateTime time) {
    return static_cast<double>(time.time_since_epoch().count()) / engine::TimeUtil::kTicksPerSecond;
}

// Goes by way of ticks counted from year 1; FromDotNetTicks then takes the epoch offset off again.
DateTime Utils::ConvertFromUnixTime(double seconds) {
    return FromDotNetTicks(engine::TimeUtil::UnixSecondsToTicks(seconds));
}

std::int32_t Utils::GetHours(float totalSeconds) {
    return static_cast<std::int32_t>(totalSeconds / 3600);
}

// Whole hours are removed by the remainder: 3725 s is 62.08 minutes, which leaves 2. The sign
// survives, so -90 s gives -1 here and -30 from GetSeconds.
std::int32_t Utils::GetMinutes(float totalSeconds) {
    return static_cast<std::int32_t>(std::fmod(totalSeconds / 60, 60.0f));
}

std::int32_t Utils::GetSeconds(float totalSeconds) {
    return static_cast<std::int32_t>(std::fmod(totalSeconds, 60.0f));
}

// For example 135 gives "2:15:00" and 45 gives "45:00"; the seconds are a constant 0.
std::string Utils::FormatTime(std::int32_t timeMinute) {
    // C++ division truncates toward zero and the remainder keeps the dividend's sign, as the format expects.
    if (timeMinute >= 60 || timeMinute <= -60)
        return engine::DotNetFormat::Format("{0:0}:{1:00}:{2:00}", timeMinute / 60, timeMinute % 60, 0);
    return engine::DotNetFormat::Format("{0:00}:{1:00}", timeMinute % 60, 0);
}

std::string Utils::FormatTimeSecond(std::int32_t timeSecond) {
    const std::int32_t hours = timeSecond / 3600;
    // Total minutes less those already counted as hours: 3725 s is 62 - 60 = 2, shown as
    // "1:02:05".
    const std::int32_t minutes = timeSecond / 60 - hours * 60;
    if (timeSecond >= 3600 || timeSecond <= -3600)
        return engine::DotNetFormat::Format("{0:0}:{1:00}:{2:00}", hours, minutes, timeSecond % 60);
    return engine::DotNetFormat::Format("{0:00}:{1:00}", minutes, timeSecond % 60);
}

std::u16string Utils::XOROperator(std::u16string_view input, std::u16string_view key) {
    // An empty key would make the modulo below divide by zero.
    if (key.empty()) throw std::invalid_argument("XOROperator needs a key of at least one unit");
    std::u16string out(input.size(), u'\0');
    // The key repeats along the input: with a key of two units, input units 0, 1, 2 meet key units
    // 0, 1, 0.
    for (std::size_t i = 0; i < input.size(); ++i)
        out[i] = static_cast<char16_t>(input[i] ^ key[i % key.size()]);
    return out;
}

std::string Utils::GenerateSHA256NonceFromRawNonce(std::string_view rawNonce) {
    return engine::Crypto::Sha256Hex(rawNonce);
}

std::string Utils::GenerateRandomString(std::int32_t length) {
    if (length <= 0) throw std::invalid_argument("Expected nonce to have positive length");
    std::string result;
    result.reserve(static_cast<std::size_t>(length));
    // With 64 letters, 64 of the 256 byte values pass, about 4 in each draw of 16, so the number
    // of rounds varies and a length of 32 takes around 8.
    while (result.size() < static_cast<std::size_t>(length)) {
        // Only bytes below the alphabet's size are kept, so every letter is equally likely.
        for (std::uint8_t byte : engine::Crypto::RandomBytes(16)) {
            // The last draw usually holds more usable bytes than needed; stopping here keeps the
            // result at exactly the requested length.
            if (result.size() == static_cast<std::size_t>(length)) break;
            // The comparison also guards the index, since a kept byte is used directly as a
            // position in the alphabet.
            if (byte < NONCE_ALPHABET.size()) result.push_back(NONCE_ALPHABET[byte]);
        }
    }
    return result;
}

} // namespace Vorn
