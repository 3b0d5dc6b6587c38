// One reward set: a list of item amounts (a resource's random rewards, the wheel of fortune).
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/serial/RecordFields.h"

#include <vector>

namespace game {

struct CountArray {
    std::vector<CountObject> array;

    bool operator==(const CountArray&) const = default;
    ENGINE_FIELDS(CountArray, array)
};

} // namespace game
