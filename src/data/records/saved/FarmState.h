// A farm plot: the crop planted ("" when empty) and the planting moment (0 when nothing grows).
#pragma once

#include "data/records/saved/Vector2IntSerializable.h"
#include "engine/serial/RecordFields.h"

#include <string>

namespace game {

struct FarmState {
    int index = 0;
    std::string plantId;
    Vector2IntSerializable position;
    int timeStampPlant = 0;

    bool IsPlanting() const { return timeStampPlant != 0; }

    bool operator==(const FarmState&) const = default;
    ENGINE_FIELDS(FarmState, index, plantId, position, timeStampPlant)
};

} // namespace game
