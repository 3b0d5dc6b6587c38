// A cloud cell of an island, still covering it or not.
#pragma once

#include "data/records/saved/Vector2IntSerializable.h"
#include "engine/serial/RecordFields.h"

#include <string>
#include <utility>

namespace game {

struct CloudState {
    std::string id;
    Vector2IntSerializable position;
    bool active = false;

    CloudState() = default;
    CloudState(std::string id_, Vector2IntSerializable position_, bool active_)
        : id(std::move(id_))
        , position(position_)
        , active(active_) {}

    bool operator==(const CloudState&) const = default;
    ENGINE_FIELDS(CloudState, id, position, active)
};

} // namespace game
