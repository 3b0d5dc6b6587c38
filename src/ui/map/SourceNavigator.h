// The where-to-get-it navigator behind every "find" button, for the kinds that need more than the world: the
// map manager's FindSource hands it every id but a bridge's. The island's builder sets it on the map manager.
#pragma once

#include "world/map/ISourceNavigator.h"

#include <string>
#include <vector>

namespace game {

class Farm;

class SourceNavigator final : public ISourceNavigator {
public:
    bool FindSource(const MapManager& map, const std::string& id) override;

    // The first plot without a plant, else the first plot; none (logged) without plots.
    static Farm* GetEmptyFarm(const MapManager& map);
};

} // namespace game
