// The ad minerals laid out on the island as the map manager's daily quota sees them. The island's builder
// sets it on the map manager.
#pragma once

#include "world/map/IAdMinerals.h"

namespace game {

class AdMineralList final : public IAdMinerals {
public:
    std::vector<AdMineral> LaidOutUnder(engine::GameObject* templates) const override;
};

} // namespace game
