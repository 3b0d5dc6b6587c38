// A row of the remote array "ConfigSupply": the supply mineral's discount, daily quota and session
// cooldown for one player segment.
#pragma once

#include "engine/serial/RecordFields.h"

namespace game {

struct SupplyData {
    int type = 0;            // the player segment the row applies to
    int sale = 0;            // percent off
    int quota = 0;           // supply purchases allowed per UTC day
    int sessionCooldown = 0; // sessions that must pass after a purchase

    // The row with every value in its range: a sale of 0 to 100 percent, a quota and a cooldown of at
    // least 0. Remote values are used only this way.
    SupplyData Clamped() const;

    bool operator==(const SupplyData&) const = default;
    ENGINE_FIELDS(SupplyData, type, sale, quota, sessionCooldown)
};

} // namespace game
