// Dialog requests: the claim, the waits behind the curtain and the tutorial, completion and skipping.
#include "progression/DialogController.h"

#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/input/TouchInputHelper.h"
#include "core/scenes/CloudOpenScene.h"
#include "core/text/GameUtils.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/tables/ConfigWrapperDialog.h"
#include "engine/scene/GameObject.h"
#include "progression/TutorialController.h"
#include "ui/framework/UIHolder.h"

namespace game {

namespace {
MessageManager* Bus() {
    return ManagerContainer::FindManager<MessageManager>();
}
} // namespace

void DialogController::OnRegistration() {
    IDialogRequests::Slot().Register(this, this);
    if (MessageManager* bus = Bus()) {
        bus->AddSubscriber(ZelMessageType::OnCompleteTutorial, this);
        subscribed_ = true;
    }
}

void DialogController::OnDestroy() {
    if (subscribed_)
        if (MessageManager* bus = Bus()) bus->RemoveSubscriber(ZelMessageType::OnCompleteTutorial, this);
    subscribed_ = false;
    IDialogRequests::Slot().Withdraw(this);
    SceneService<DialogController>::OnDestroy();
}

void DialogController::Show(const std::string& dialogId, std::function<void()> onComplete) {
    if (!dialogForceShow.empty() && dialogForceShow != dialogId) return;
    onComplete_ = std::move(onComplete);
    Show(dialogId);
}

void DialogController::ForceShow(const std::string& dialogId, std::function<void()> onComplete) {
    dialogForceShow = dialogId;
    onComplete_ = std::move(onComplete);
    Show(dialogId);
}

void DialogController::ShowDialog(const std::string& dialogId, std::function<void()> onComplete) {
    Show(dialogId, std::move(onComplete));
}

void DialogController::ShowClaimedDialog(const std::string& dialogId, std::function<void()> onComplete) {
    engine::WeakRef<DialogController> self(this);
    ForceShow(dialogId, [self, onComplete = std::move(onComplete)] {
        if (DialogController* dialogs = self.Get()) dialogs->dialogForceShow.clear();
        if (onComplete) onComplete();
    });
}

void DialogController::Show(const std::string& dialogId) {
    const CloudOpenScene* curtain = CloudOpenScene::Instance();
    if (curtain == nullptr || curtain->gameObject()->activeInHierarchy()) {
        engine::WeakRef<DialogController> self(this);
        ManagerExtension::DelayInvoke(
            this,
            [self, dialogId] {
                if (DialogController* dialogs = self.Get()) dialogs->Show(dialogId);
            },
            CURTAIN_RETRY, true);
        return;
    }
    if (!dialogForceShow.empty() && dialogForceShow != dialogId) return;
    const std::vector<DialogData> lines = ConfigWrapperDialog::GetDialogById(dialogId);
    const bool hasText =
        !lines.empty() && GameUtils::ContainTranslateText(lines.front().dialogTranslationKey);
    if (dialogId.empty() || DataWrapperTutorialDialog::HasDialogPlayed(dialogId) || !hasText) {
        FinishRequest();
        return;
    }
    currentDialogId_ = dialogId;
    if (const TutorialController* tutorials = TutorialController::Instance();
        tutorials != nullptr && !tutorials->ActiveTutorial().empty()) {
        waitForTutFinish_ = true;
        return;
    }
    if (engine::GameObject* shown = popup.Get()) shown->SetActive(true);
    if (UIHolder* layer = UIHolder::Instance()) layer->SetUIActive(false);
    // The map takes no touches while a dialog shows.
    if (TouchInputHelper* touch = TouchInputHelper::Instance()) touch->SubscribeTouchBlocker(gameObject());
}

void DialogController::OnClickSkip() {
    CompleteDialog();
}

void DialogController::CompleteDialog() {
    if (UIHolder* layer = UIHolder::Instance()) layer->SetUIActive(true);
    engine::WeakRef<engine::GameObject> shown = popup;
    engine::WeakRef<engine::GameObject> blocker(gameObject());
    ManagerExtension::DelayInvoke(
        this,
        [shown, blocker] {
            if (engine::GameObject* object = shown.Get()) object->SetActive(false);
            if (TouchInputHelper* touch = TouchInputHelper::Instance())
                touch->UnsubscribeTouchBlocker(blocker.Get());
        },
        HIDE_DELAY);
    // A skip with no dialog open records nothing: an empty id in the played list would only grow the save.
    if (!currentDialogId_.empty()) DataWrapperTutorialDialog::CompleteDialog(currentDialogId_);
    currentDialogId_.clear();
    FinishRequest();
}

void DialogController::FinishRequest() {
    std::function<void()> action = std::move(onComplete_);
    onComplete_ = nullptr;
    if (action) action();
    if (MessageManager* bus = Bus()) bus->SendMessage(Message::Of<ZelMessageType::OnCompleteDialog>());
}

void DialogController::Handle(const Message& message) {
    if (message.type != ZelMessageType::OnCompleteTutorial || !waitForTutFinish_) return;
    engine::WeakRef<DialogController> self(this);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            DialogController* dialogs = self.Get();
            if (dialogs == nullptr) return;
            dialogs->Show(dialogs->currentDialogId_);
            dialogs->waitForTutFinish_ = false;
        },
        0, true);
}

} // namespace game
