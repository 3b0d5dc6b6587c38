// One requirement row of the salvage panel's detail card: shown as a crafting row is; its find button opens
// the shop for energy and gems, and otherwise points at a source of the item and closes the salvage panel.
#pragma once

#include "ui/panels/production/crafting/MaterialUI.h"

namespace game {

class SalvageMateriaUI : public MaterialUI {
public:
    void Find() override;
};

} // namespace game
