// A purchase pack: the game's name for a store product and the items it grants.
#pragma once

#include "engine/serial/RecordFields.h"

#include <string>
#include <vector>

namespace game {

struct Pack {
    std::string name;
    // The store product sold for the pack; also the id of its price tier.
    std::string id;
    int lifeTime = 0; // seconds a timed sale of the pack stays open
    int sale = 0;     // discount percentage shown
    int quota = 0;    // purchases allowed per day
    int showCoolDown = 3600;
    std::vector<std::string> items;
    // Parallel to `items`.
    std::vector<int> amounts;

    bool operator==(const Pack&) const = default;
    ENGINE_FIELDS(Pack, name, id, lifeTime, sale, quota, showCoolDown, items, amounts)
};

} // namespace game
