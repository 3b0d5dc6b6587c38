// What the main quest line asks of the island-complete panel: to open when the island's final quest
// completes. The panel fills the slot while it lives; without one the completion is only logged.
#pragma once

#include "core/utils/SeamSlot.h"

namespace game {

class IMapCompletePanel {
public:
    virtual ~IMapCompletePanel() = default;

    virtual void Show() = 0;

    // The live one; none while no island-complete panel lives.
    static SeamSlot<IMapCompletePanel>& Slot() { return slot_; }

private:
    // Constant-initialised, so it outlives every object that may withdraw from it at exit.
    static constinit inline SeamSlot<IMapCompletePanel> slot_{};
};

} // namespace game
