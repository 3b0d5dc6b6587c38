// An animal on an island: its number among animals of the same id, its cell, its feeding moment (0: hungry).
#pragma once

#include "data/records/saved/Vector2IntSerializable.h"
#include "engine/serial/RecordFields.h"

#include <string>
#include <utility>

namespace game {

struct AnimalState {
    std::string id;
    int index = 0;
    Vector2IntSerializable position;
    int timeStampFeed = 0;

    AnimalState() = default;
    AnimalState(std::string id_, Vector2IntSerializable position_)
        : id(std::move(id_))
        , position(position_) {}

    bool IsHungry() const { return timeStampFeed <= 0; }

    bool operator==(const AnimalState&) const = default;
    ENGINE_FIELDS(AnimalState, id, index, position, timeStampFeed)
};

} // namespace game
