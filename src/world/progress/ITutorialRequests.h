// What the world asks of the island's tutorials: whether one is running, and asking for one. The tutorial
// controller (progression) fills the slot while it lives.
#pragma once

#include "core/utils/SeamSlot.h"

#include <string>

namespace game {

class ITutorialRequests {
public:
    virtual ~ITutorialRequests() = default;

    // While one runs the workers keep still and the harvest hint waits.
    virtual bool IsTutorialRunning() const = 0;
    // Queues the tutorial unless it has been played or tutorials are skipped.
    virtual void ShowTutorial(const std::string& tutorialId) = 0;

    // The live one; none while its controller does not live.
    static SeamSlot<ITutorialRequests>& Slot() { return slot_; }

private:
    // Constant-initialised, so it outlives every object that may withdraw from it at exit.
    static constinit inline SeamSlot<ITutorialRequests> slot_{};
};

} // namespace game
