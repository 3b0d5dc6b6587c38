// The crafting panel of a crafting building: its tool cards, queue slots and upgrade button live on the
// template; opening it names the building.
#pragma once

#include "ui/framework/seams/ICraftingPanel.h"
#include "ui/panels/ProductionPanel.h"

#include <string>

namespace game {

class CraftingUI : public ProductionPanel<CraftingUI, ICraftingPanel> {
public:
    // Opens the panel on that building.
    void Init(const std::string& building) override { this->Open(building); }
};

} // namespace game
