// The rating prompt.
#include "platform/panels/RateUsController.h"

#include "platform/FirebaseServiceController.h"
#include "platform/panels/SettingPanel.h"

namespace game {

void RateUsController::OnEnable() {
    subscription_.Subscribe();
    data = FirebaseServiceController::ConvertRateConfig();
}

void RateUsController::OnDisable() {
    subscription_.Unsubscribe();
}

void RateUsController::Handle(const Message& message) {
    if (message.type != ZelMessageType::OnCompleteQuest) return;
    const std::string& quest = message.Payload<ZelMessageType::OnCompleteQuest>().id;
    for (const std::string& id : data) {
        if (id != quest) continue;
        // The settings panel is made on first use and stays hidden: only its rating popup opens.
        if (SettingPanel* settings = SettingPanel::Instance()) settings->ShowOutsidePanel();
    }
}

} // namespace game
