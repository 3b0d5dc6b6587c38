// An RGBA colour with float channels in 0..1 (sprites, tiles, interface pieces).
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Holds a colour as four plain floats, opaque white by default, which is the neutral value of the
// channel-wise product. The constructors and the arithmetic do not limit channels to 0..1; Clamped
// is the separate step for that. FromHex turns text into bytes and leaves the scaling to
// FromBytes.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1)
        : r(r_)
        , g(g_)
        , b(b_)
        , a(a_) {}

    constexpr bool operator==(const Color&) const = default;
    // Alpha is multiplied like the colour channels: two half-transparent colours, 0.5 and 0.5,
    // give 0.25.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // t is not limited, so values outside 0..1 extrapolate: from 0 to 1 with t = 1.5 a channel
    // becomes 1.5.
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }

    // From 8-bit channels.
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    // "#RRGGBB" or "#RRGGBBAA" (the leading '#' optional); none for anything else.
    static std::optional<Color> FromHex(std::string_view text) {
        if (!text.empty() && text.front() == '#') text.remove_prefix(1);
        if (text.size() != 6 && text.size() != 8) return std::nullopt;
        // Alpha starts at 255 and keeps that value when only six digits are given.
        uint8_t bytes[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i < text.size(); i += 2) {
            int value = 0;
            for (std::size_t k = i; k < i + 2; ++k) {
                const char c = text[k];
                int digit;
                if (c >= '0' && c <= '9')
                    digit = c - '0';
                else if (c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                else if (c >= 'A' && c <= 'F')
                    digit = c - 'A' + 10;
                else
                    return std::nullopt;
                // The first digit of a pair is the high one: "8F" gives 8, then 8 * 16 + 15 = 143.
                value = value * 16 + digit;
            }
            bytes[i / 2] = static_cast<uint8_t>(value);
        }
        return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    }

    constexpr Color Clamped() const {
        return {std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f),
                std::clamp(a, 0.0f, 1.0f)};
    }
};

} // namespace engine
