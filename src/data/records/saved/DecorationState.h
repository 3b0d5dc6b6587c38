// A placed decoration: last collection moment, rewards collected, mirrored placement.
#pragma once

#include "data/records/saved/Vector2IntSerializable.h"
#include "engine/serial/RecordFields.h"

#include <string>
#include <utility>

namespace game {

// Holds the saved record of one placed decoration; the constructor takes only id and position, so
// a new one starts unmirrored with both collection fields at 0. Equality covers all five fields,
// so a mirrored copy compares as different.
struct DecorationState {
    std::string id;
    Vector2IntSerializable position;
    int timeStampCollect = 0;
    int rewardCollected = 0;
    bool isFlip = false;

    DecorationState() = default;
    DecorationState(std::string id_, Vector2IntSerializable position_)
        : id(std::move(id_))
        , position(position_) {}

    bool operator==(const DecorationState&) const = default;
    ENGINE_FIELDS(DecorationState, id, position, timeStampCollect, rewardCollected, isFlip)
};

} // namespace game
