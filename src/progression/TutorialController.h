// The island's tutorials as the rest of the game sees them: requests queued by id, the id of the one
// running, and abandoning it. Scene service of the map scene: one live instance, reached through Instance().
#pragma once

#include "core/container/SceneService.h"

#include <deque>
#include <string>

namespace game {

class TutorialController : public SceneService<TutorialController> {
public:
    struct TutorialInfo {
        std::string id;
    };

    // Requests in the order they came; the same id may be queued twice.
    std::deque<TutorialInfo> queueTut;

    // The running tutorial; empty when none runs.
    const std::string& ActiveTutorial() const { return activeTutorial_; }

    // Queues the tutorial unless the id is empty, it has been played, or tutorials are skipped.
    void Show(const std::string& id);
    // Abandons the running tutorial without recording it as played; the map takes touches again.
    void SkipTutorial();

protected:
    std::string activeTutorial_;
};

} // namespace game
