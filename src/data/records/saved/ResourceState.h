// A resource on a cell and the moment of its last harvest (0: never harvested).
#pragma once

#include "data/records/saved/Vector2IntSerializable.h"
#include "engine/serial/RecordFields.h"

#include <string>

namespace game {

struct ResourceState {
    std::string id;
    Vector2IntSerializable position;
    int timeStampHarvest = 0;

    ResourceState() = default;
    explicit ResourceState(Vector2IntSerializable position_)
        : position(position_) {}

    bool operator==(const ResourceState&) const = default;
    ENGINE_FIELDS(ResourceState, id, position, timeStampHarvest)
};

} // namespace game
