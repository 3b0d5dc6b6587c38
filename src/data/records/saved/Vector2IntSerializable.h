// A grid cell {x, y} as saved records and design sheets hold it.
#pragma once

#include "engine/math/Vector2Int.h"
#include "engine/serial/RecordFields.h"

namespace game {

struct Vector2IntSerializable {
    int x = 0;
    int y = 0;

    Vector2IntSerializable() = default;
    Vector2IntSerializable(int x_, int y_)
        : x(x_)
        , y(y_) {}
    Vector2IntSerializable(engine::Vector2Int v)
        : x(v.x)
        , y(v.y) {} // NOLINT: map code passes grid cells

    engine::Vector2Int ToVector2Int() const { return {x, y}; }
    operator engine::Vector2Int() const { return {x, y}; } // NOLINT: saved cells are used as grid cells

    bool Equals(const Vector2IntSerializable& other) const { return x == other.x && y == other.y; }
    bool operator==(const Vector2IntSerializable&) const = default;

    ENGINE_FIELDS(Vector2IntSerializable, x, y)
};

} // namespace game
