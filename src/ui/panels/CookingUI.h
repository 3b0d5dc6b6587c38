// The cooking panel over the pots saved under the cooking building.
#pragma once

#include "ui/panels/ProductionPanel.h"

namespace game {

class CookingUI : public ProductionPanel<CookingUI> {
public:
    // The building whose saved pots the panel shows.
    static constexpr const char* COOKING_BUILDING = "b_22";

    void Init() { Open(COOKING_BUILDING); }
};

} // namespace game
