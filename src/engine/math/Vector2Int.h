// A 2-D integer vector: grid cells and the like.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

// Pairs two 32-bit integers so that they can serve as keys: the defaulted ordering compares x
// first and then y, and the std::hash specialisation agrees with equality.
struct Vector2Int {
    int32_t x = 0;
    int32_t y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int32_t x_, int32_t y_)
        : x(x_)
        , y(y_) {}

    constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
    constexpr bool operator==(const Vector2Int&) const = default;
    constexpr auto operator<=>(const Vector2Int&) const = default;
};

} // namespace engine

template <> struct std::hash<engine::Vector2Int> {
    std::size_t operator()(engine::Vector2Int v) const noexcept {
        // x fills the high half and y the low one. Going through uint32_t keeps a negative y from
        // sign-extending over x: (1, -1) packs to 0x00000001FFFFFFFF.
        return std::hash<uint64_t>()((static_cast<uint64_t>(static_cast<uint32_t>(v.x)) << 32) |
                                     static_cast<uint32_t>(v.y));
    }
};
