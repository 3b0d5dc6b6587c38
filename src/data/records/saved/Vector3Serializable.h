// A single-precision {x, y, z} value convertible to and from the engine's float vectors.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/serial/RecordFields.h"

namespace game {

struct Vector3Serializable {
    float x = 0;
    float y = 0;
    float z = 0;

    Vector3Serializable() = default;
    Vector3Serializable(float x_, float y_, float z_)
        : x(x_)
        , y(y_)
        , z(z_) {}
    Vector3Serializable(engine::Vector3 v)
        : x(v.x)
        , y(v.y)
        , z(v.z) {} // NOLINT
    Vector3Serializable(engine::Vector2 v)
        : x(v.x)
        , y(v.y)
        , z(0) {} // NOLINT

    operator engine::Vector3() const { return {x, y, z}; } // NOLINT
    operator engine::Vector2() const { return {x, y}; }    // NOLINT: z is dropped

    bool operator==(const Vector3Serializable&) const = default;

    ENGINE_FIELDS(Vector3Serializable, x, y, z)
};

} // namespace game
