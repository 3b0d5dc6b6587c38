// The reference price of one store product, for revenue analytics and the player's total spend.
#pragma once

#include "engine/serial/RecordFields.h"

#include <string>

namespace game {

struct PackTier {
    std::string id;
    float price = 0;

    bool operator==(const PackTier&) const = default;
    ENGINE_FIELDS(PackTier, id, price)
};

} // namespace game
