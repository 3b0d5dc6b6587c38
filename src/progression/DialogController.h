// The island's character dialogs as the rest of the game sees them: a dialog is asked for by id, waits
// behind the opening curtain and the running tutorial, completes at once when there is nothing to show,
// and calls its requester back when it completes. One requester can claim the dialogs: while the claim
// holds, requests for other dialogs are dropped. Scene service of the map scene: one live instance,
// reached through Instance(); it also fills the world's dialog slot while it lives.
#pragma once

#include "core/container/IMessageHandle.h"
#include "core/container/SceneService.h"
#include "engine/scene/WeakRef.h"
#include "world/progress/IDialogRequests.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace game {

class DialogController : public SceneService<DialogController>,
                         public IMessageHandle,
                         public IDialogRequests {
public:
    // How often a request behind the opening curtain is tried again, and how long after a dialog
    // completes its popup hides (real seconds).
    static constexpr float CURTAIN_RETRY = 0.25f;
    static constexpr float HIDE_DELAY = 0.1f;

    // Scene data: the dialog popup.
    engine::WeakRef<engine::GameObject> popup;

    // The dialog holding the claim; empty when none. Its requester clears it.
    std::string dialogForceShow;
    // The dialog shown or waiting; empty when none.
    const std::string& CurrentDialogId() const { return currentDialogId_; }
    bool waitForTutFinish() const { return waitForTutFinish_; }

    // Keeps `onComplete` (replacing a kept one) and shows the dialog, unless another dialog holds the claim:
    // then the request is dropped and `onComplete` never runs.
    void Show(const std::string& dialogId, std::function<void()> onComplete);
    // Shows the dialog; the kept completion action stays.
    void Show(const std::string& dialogId);
    // Claims the dialogs for this one, keeps `onComplete` and shows it.
    void ForceShow(const std::string& dialogId, std::function<void()> onComplete);
    // Completes the current dialog at once.
    void OnClickSkip();

    // The world's questions.
    bool IsDialogShowing() const override { return !currentDialogId_.empty(); }
    void ShowDialog(const std::string& dialogId, std::function<void()> onComplete) override;
    void ShowClaimedDialog(const std::string& dialogId, std::function<void()> onComplete) override;

    void Handle(const Message& message) override;
    void OnDestroy() override;

protected:
    void OnRegistration() override;

private:
    void CompleteDialog();
    // The kept action runs once, then the completion is announced.
    void FinishRequest();

    std::string currentDialogId_;
    std::function<void()> onComplete_;
    bool waitForTutFinish_ = false;
    bool subscribed_ = false;
};

} // namespace game
