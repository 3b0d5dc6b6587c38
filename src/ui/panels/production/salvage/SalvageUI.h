// The salvage panel of a salvage building: its tool cards, queue slots and upgrade button live on the
// template; opening it names the building.
#pragma once

#include "ui/framework/seams/ISalvagePanel.h"
#include "ui/panels/production/ProductionPanel.h"

#include <string>

namespace game {

class SalvageUI : public ProductionPanel<SalvageUI, ISalvagePanel> {
public:
    // Opens the panel on that building.
    void Init(const std::string& building) override { this->Open(building); }
};

} // namespace game
