// A 3-D float vector; the 2-D world uses z only for depth.
#pragma once

#include "engine/math/Vector2.h"

#include <cmath>

namespace engine {

// Extends the 2-D vector with a depth that takes part in the arithmetic, in equality and in
// lengths. A Vector2 converts in implicitly with z = 0, and XY drops the depth again.
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0)
        : x(x_)
        , y(y_)
        , z(z_) {}
    // Being implicit, it lets a Vector2 stand where a Vector3 is expected; adding one to a Vector3
    // leaves z as it was.
    constexpr Vector3(Vector2 v)
        : x(v.x)
        , y(v.y)
        , z(0) {} // NOLINT: implicit like the 2-D engine's

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;

    constexpr Vector2 XY() const { return {x, y}; }
    // Depth counts here and in Distance: (3, 4, 12) has length 13, while its XY part has length 5.
    // Take XY first for a distance in the flat world.
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Multiplies component by component: (1, 2, 3) by (2, 2, 1) gives (2, 4, 3).
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
};

} // namespace engine
