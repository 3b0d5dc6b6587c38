// The island's tutorials as the rest of the game sees them: requests queued by id, the id of the one
// running, and abandoning it. Scene service of the map scene: one live instance, reached through Instance();
// it also fills the world's tutorial slot while it lives.
#pragma once

#include "core/container/SceneService.h"
#include "world/progress/ITutorialRequests.h"

#include <deque>
#include <string>

namespace game {

class TutorialController : public SceneService<TutorialController>, public ITutorialRequests {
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

    // The world's questions.
    bool IsTutorialRunning() const override { return !activeTutorial_.empty(); }
    void ShowTutorial(const std::string& tutorialId) override { Show(tutorialId); }

    void OnDestroy() override;

protected:
    void OnRegistration() override;

    std::string activeTutorial_;
};

} // namespace game
