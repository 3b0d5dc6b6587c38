// Tutorial requests and abandoning the running tutorial.
#include "progression/TutorialController.h"

#include "core/input/TouchInputHelper.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/save/PlayerPrefController.h"

namespace game {

void TutorialController::OnRegistration() {
    ITutorialRequests::Slot().Register(this, this);
}

void TutorialController::OnDestroy() {
    ITutorialRequests::Slot().Withdraw(this);
    SceneService<TutorialController>::OnDestroy();
}

void TutorialController::Show(const std::string& id) {
    if (id.empty() || DataWrapperTutorialDialog::HasTutorialPlayed(id) ||
        PlayerPrefController::SkipTutorial())
        return;
    queueTut.push_back({id});
}

void TutorialController::SkipTutorial() {
    activeTutorial_.clear();
    if (TouchInputHelper* touch = TouchInputHelper::Instance()) touch->UnsubscribeTouchBlocker(gameObject());
}

} // namespace game
