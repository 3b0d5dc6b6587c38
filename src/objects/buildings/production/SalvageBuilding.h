// A building that salvages items through the salvage panel, showing its queue as slot bubbles; it opens its
// panel only once built.
#pragma once

#include "objects/buildings/production/QueueBuilding.h"

namespace game {

class SalvageBuilding final : public QueueBuilding {
protected:
    void OpenPanel() override;
};

} // namespace game
