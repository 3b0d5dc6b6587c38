// One step of a growth fund: its claim key (unique over every fund), the player level it asks for and the
// energy it pays; and a fund's steps in display order.
#pragma once

#include "engine/serial/RecordFields.h"

#include <utility>
#include <vector>

namespace game {

struct GrowthPackData {
    int id = 0;
    int level = 0;
    int energy = 0;

    ENGINE_FIELDS(GrowthPackData, id, level, energy)
};

struct GrowthPackWrapper {
    std::vector<GrowthPackData> data;

    GrowthPackWrapper() = default;
    explicit GrowthPackWrapper(std::vector<GrowthPackData> steps)
        : data(std::move(steps)) {}
};

} // namespace game
