// The ads ladder's HUD button.
#include "liveops/relax/AdsRelaxController.h"

#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "engine/io/PlayerPrefs.h"
#include "liveops/relax/AdsRelaxPanel.h"
#include "platform/FirebaseServiceController.h"

namespace game {

namespace {

// Decides when the button and dot are visible and turns purchase messages into the stored bought
// flag. OnEnable reads the required level and either shows the button or waits for level-ups,
// which Handle receives along with purchases. Subscriptions go through Listen, whose flags keep
// OnEnable and OnDisable paired.
void SetShown(const engine::WeakRef<engine::GameObject>& part, bool shown) {
    if (engine::GameObject* go = part.Get()) go->SetActive(shown);
}

} // namespace

// The flag changes only once the bus was found, so a call made without one can be repeated later.
void AdsRelaxController::Listen(ZelMessageType type, bool on) {
    bool& subscribed = type == ZelMessageType::OnLevelUp ? levelSubscribed_ : buySubscribed_;
    if (subscribed == on) return;
    auto* bus = ManagerContainer::FindManager<MessageManager>();
    if (bus == nullptr) return;
    if (on)
        bus->AddSubscriber(type, this);
    else
        bus->RemoveSubscriber(type, this);
    subscribed = on;
}

void AdsRelaxController::OnEnable() {
    // Comes before the level check and its early return, so a purchase is kept even while the
    // button is hidden.
    Listen(ZelMessageType::OnBuyIAP, true);
    SetShown(btnAdsRelax, false);
    SetShown(iconStatus, false);
    const auto config = FirebaseServiceController::GetAdsRelaxConfig();
    levelRequired = config ? config->level : 0;
    if (DataWrapperInfo::Level() < levelRequired) {
        Listen(ZelMessageType::OnLevelUp, true);
        return;
    }
    SetShown(btnAdsRelax, true);
    if (AdsRelaxPanel::IsNewDay()) {
        // The count restarts here but the day stamp does not, so the dot returns at each
        // activation until a click runs StartDayIfNew.
        engine::PlayerPrefs::SetInt(AdsRelaxPanel::COUNT_KEY, 0);
        SetShown(iconStatus, true);
    }
}

void AdsRelaxController::OnDisable() {
    Listen(ZelMessageType::OnLevelUp, false);
    Listen(ZelMessageType::OnBuyIAP, false);
}

void AdsRelaxController::Handle(const Message& message) {
    if (message.type == ZelMessageType::OnBuyIAP) {
        // The purchase's lasting part is kept here, so that it holds even when the ladder is closed or gone
        // by the time the store's answer is granted; an open ladder shows it.
        if (message.Payload<ZelMessageType::OnBuyIAP>().id != AdsRelaxPanel::PACK_NAME) return;
        AdsRelaxPanel::MarkBought();
        if (AdsRelaxPanel* panel = AdsRelaxPanel::ExistingInstance();
            panel != nullptr && panel->gameObject()->activeInHierarchy())
            panel->OnClickBuyWatchFull();
        return;
    }
    if (message.type != ZelMessageType::OnLevelUp || DataWrapperInfo::Level() < levelRequired) return;
    // With levelRequired 5, reaching level 5 shows the button and dot; the next level-up finds the
    // button shown and ends the subscription.
    if (IsButtonShown()) {
        Listen(ZelMessageType::OnLevelUp, false);
        return;
    }
    SetShown(btnAdsRelax, true);
    SetShown(iconStatus, true);
}

void AdsRelaxController::OnClickBtnAdsRelax() {
    // Must precede Show, whose InitPanel reads the stored count and bought flag; otherwise
    // yesterday's purchase would still open the row.
    AdsRelaxPanel::StartDayIfNew();
    if (AdsRelaxPanel* panel = AdsRelaxPanel::Instance()) panel->Show();
    SetShown(iconStatus, false);
}

bool AdsRelaxController::IsButtonShown() const {
    const engine::GameObject* button = btnAdsRelax.Get();
    return button != nullptr && button->activeSelf();
}

bool AdsRelaxController::IsDotShown() const {
    const engine::GameObject* dot = iconStatus.Get();
    return dot != nullptr && dot->activeSelf();
}

} // namespace game
