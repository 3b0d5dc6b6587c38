// The cooking panel over the pots saved under the cooking building.
#pragma once

#include "ui/framework/seams/ICookingPanel.h"
#include "ui/panels/ProductionPanel.h"

namespace game {

class CookingUI : public ProductionPanel<CookingUI, ICookingPanel> {
public:
    // The building whose saved pots the panel shows.
    static constexpr const char* COOKING_BUILDING = "b_22";

    void Init() override { Open(COOKING_BUILDING); }
};

} // namespace game
