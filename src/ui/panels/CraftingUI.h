// The crafting panel of a crafting building: its tool cards, queue slots and upgrade button live on the
// template; opening it names the building.
#pragma once

#include "ui/panels/ProductionPanel.h"

#include <string>

namespace game {

class CraftingUI : public ProductionPanel<CraftingUI> {
public:
    // Opens the panel on that building.
    void Init(const std::string& building) { Open(building); }
};

} // namespace game
