// The eating panel of a dining table: the foods the player can serve.
#pragma once

#include "ui/framework/seams/IEatingPanel.h"
#include "ui/panels/ProductionPanel.h"

#include <string>
#include <vector>

namespace game {

class EatingUI : public ProductionPanel<EatingUI, IEatingPanel> {
public:
    // The food ids of the tool sheet, in sheet order; made once per instance.
    std::vector<std::string> foodIds;

    void Initialize() override;
    // Opens the panel on that table.
    void Init(const std::string& building) override { this->Open(building); }
};

} // namespace game
