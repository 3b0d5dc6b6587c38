// One entry of an island's crafting queue, stamped with the moment it was queued.
#pragma once

#include "engine/serial/RecordFields.h"

#include <string>
#include <utility>

namespace game {

struct ToolState {
    std::string id;
    int timeStampCreate = 0;

    ToolState() = default;
    // The caller passes the game clock's now: records do not read the clock themselves.
    ToolState(std::string id_, int timeStampCreate_)
        : id(std::move(id_))
        , timeStampCreate(timeStampCreate_) {}

    bool operator==(const ToolState&) const = default;
    ENGINE_FIELDS(ToolState, id, timeStampCreate)
};

} // namespace game
