// The island's tutorials: requests queued by id and started one at a time from a per-frame loop, the
// snapshot of the save kept while one runs, the touch block, the end of a run, and abandoning it. Each
// tutorial is a holder object under the controller's state machine (child 0 is the resting state) whose
// children are its steps. Scene service of the map scene: one live instance, reached through Instance();
// it also fills the world's tutorial slot while it lives.
#pragma once

#include "core/container/IMessageHandle.h"
#include "core/container/SceneService.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "world/progress/ITutorialRequests.h"

#include <deque>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class StateMachine;
} // namespace engine

namespace game {

struct TutorialHolder {
    std::string id;
    engine::WeakRef<engine::GameObject>
        holderObject; // carries the tutorial's own machine; its children are the steps
};

class TutorialController : public SceneService<TutorialController>,
                           public IMessageHandle,
                           public ITutorialRequests {
public:
    // How long the save snapshot outlives a completed tutorial (real seconds).
    static constexpr float EMPTY_BACKUP_DELAY = 10;

    struct TutorialInfo {
        std::string id;
    };

    // Scene data, in order.
    engine::WeakRef<engine::StateMachine> stateMachine;
    std::vector<TutorialHolder> tutorials;

    // Requests in the order they came; the same id may be queued twice.
    std::deque<TutorialInfo> queueTut;

    // The running tutorial; empty when none runs.
    const std::string& ActiveTutorial() const { return activeTutorial_; }

    // Queues the tutorial unless the id is empty, it has been played, or tutorials are skipped; the start
    // loop starts it on a later frame.
    void Show(const std::string& id);
    // Abandons the running tutorial without recording it as played; the map takes touches again.
    void SkipTutorial();
    // The id of the tutorial whose holder is the step's parent; "" for an object under no listed holder.
    std::string GetTutorialIdOfElement(const engine::GameObject* element) const;

    // The world's questions.
    bool IsTutorialRunning() const override { return !activeTutorial_.empty(); }
    void ShowTutorial(const std::string& tutorialId) override { Show(tutorialId); }

    // OnCompleteTutorial: the run ends.
    void Handle(const Message& message) override;
    void Start() override;
    void OnDestroy() override;

protected:
    void OnRegistration() override;

    std::string activeTutorial_;

private:
    engine::Routine StartLoop();
    void ActivateTut(const std::string& id);
    void StopEmptyBackup();

    engine::RoutineHandle delayEmptyBackupDataRoutine;
    bool subscribed_ = false;
};

} // namespace game
