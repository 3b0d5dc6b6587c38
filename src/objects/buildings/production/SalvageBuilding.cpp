// The salvage building's panel.
#include "objects/buildings/production/SalvageBuilding.h"

#include "ui/framework/Seam.h"
#include "ui/framework/seams/ISalvagePanel.h"

namespace game {

void SalvageBuilding::OpenPanel() {
    if (ISalvagePanel* panel = Seam<ISalvagePanel>::Instance()) panel->Init(id);
}

} // namespace game
