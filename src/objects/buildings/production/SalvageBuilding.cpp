// The salvage building's panel.
#include "objects/buildings/production/SalvageBuilding.h"

#include "ui/panels/SalvageUI.h"

namespace game {

void SalvageBuilding::OpenPanel() {
    if (SalvageUI* panel = SalvageUI::Instance()) panel->Init(id);
}

} // namespace game
