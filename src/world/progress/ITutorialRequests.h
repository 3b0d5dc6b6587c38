// What the world asks of the island's tutorials: whether one is running, and asking for one. The tutorial
// controller (progression) fills the slot while it lives.
#pragma once

#include "world/progress/ServiceSlot.h"

#include <string>

namespace game {

class ITutorialRequests {
public:
    virtual ~ITutorialRequests() = default;

    // While one runs the workers keep still and the harvest hint waits.
    virtual bool IsTutorialRunning() const = 0;
    // Queues the tutorial unless it has been played or tutorials are skipped.
    virtual void ShowTutorial(const std::string& tutorialId) = 0;
};

// The island's tutorials; none while no tutorial controller lives.
using TutorialRequests = ServiceSlot<ITutorialRequests>;

} // namespace game
