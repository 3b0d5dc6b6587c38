// The trade boat, its wait popup and the island's order sources, as scene data.
#pragma once

#include "ui/framework/PopupHooks.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace game {

// Registers the templates "TradeBoatUI" and "TradeBoatWaitUI".
void RegisterOrderInterfaceTemplates();

// The popup templates an island's popup holder lists for them.
std::vector<PopupTemplate> OrderPopups();

// The order sources that stand on island `mapId` (the trade boat "os_1" on island 1), under `grid`.
void BuildOrderSources(int mapId, engine::GameObject* grid);

} // namespace game
