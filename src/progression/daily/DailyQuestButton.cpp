// The HUD's daily-quest button and its red dot.
#include "progression/daily/DailyQuestButton.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/DailyQuestState.h"
#include "engine/io/PlayerPrefs.h"
#include "progression/daily/DailyQuestController.h"
#include "progression/daily/DailyQuestPanel.h"

namespace game {

namespace {
// Decides when the button's icon and red dot are visible. Below the unlock level Start hides both
// and waits for level-ups; from that level on it listens for quest progress and completion, a
// switch Handle makes later for a player who levels up in play. CheckNotiActive settles the dot
// from a stored "opened" flag first and from claimable quests second. The subscription flags keep
// each listener single and tell Unsubscribe what to remove.
MessageManager* Bus() {
    return ManagerContainer::FindManager<MessageManager>();
}

bool AnyQuestToClaim() {
    auto* controller = ManagerContainer::FindManager<DailyQuestController>();
    if (controller == nullptr) return false;
    for (const DailyQuestElementState& entry : DataWrapperQuest::GetActiveDailyQuests()) {
        // A claimed quest still has full progress, so without this skip it would keep the dot lit.
        if (entry.hasReceiveReward) continue;
        const DailyQuestSOBase* kind = controller->GetDailyQuestSO(entry.id);
        // Reaching the requirement is enough: with 3 required, a progress of 3 counts and 2 does
        // not. An id without a kind is passed over.
        if (kind != nullptr && entry.progress >= kind->GetRequirementCount()) return true;
    }
    return false;
}

void Show(const engine::WeakRef<engine::GameObject>& object, bool visible) {
    if (engine::GameObject* go = object.Get()) go->SetActive(visible);
}
} // namespace

void DailyQuestButton::Start() {
    if (DataWrapperInfo::Level() < DailyQuestController::UNLOCK_LEVEL) {
        Show(icon, false);
        Show(noti, false);
        if (MessageManager* bus = Bus(); bus != nullptr && !levelUpSubscribed_) {
            bus->AddSubscriber(ZelMessageType::OnLevelUp, this);
            levelUpSubscribed_ = true;
        }
        return;
    }
    SubscribeQuests();
    CheckNotiActive();
}

void DailyQuestButton::Handle(const Message& message) {
    switch (message.type) {
    case ZelMessageType::OnLevelUp:
        // The subscription stays in place through level-ups that fall short, so the next one is
        // heard as well.
        if (DataWrapperInfo::Level() < DailyQuestController::UNLOCK_LEVEL) return;
        Show(icon, true);
        CheckNotiActive();
        if (MessageManager* bus = Bus(); bus != nullptr && levelUpSubscribed_)
            bus->RemoveSubscriber(ZelMessageType::OnLevelUp, this);
        levelUpSubscribed_ = false;
        SubscribeQuests();
        return;
    case ZelMessageType::OnProgressDailyQuest:
    case ZelMessageType::OnCompleteDailyQuest:
        CheckNotiActive();
        return;
    default:
        return;
    }
}

void DailyQuestButton::CheckNotiActive() {
    // A missing key reads as "false", so the dot shows for a player who has yet to open the panel.
    // Returning before the new-day listener is added loses nothing, as its work is to set this
    // same state.
    if (engine::PlayerPrefs::GetString(OPENED_KEY, "false") == "false") {
        Show(noti, true);
        return;
    }
    Show(noti, AnyQuestToClaim());
    // Once per button: each progress message comes here, and a listener per message would pile up.
    if (newDayListening_) return;
    newDayListening_ = true;
    engine::WeakRef<DailyQuestButton> self(this);
    TimeManager::SubscribeNewDayEvent(
        [self] {
            DailyQuestButton* button = self.Get();
            if (button == nullptr) return;
            // Clearing the stored flag makes later checks keep the dot lit until the next click,
            // whatever the quests' progress.
            engine::PlayerPrefs::SetString(OPENED_KEY, "false");
            Show(button->noti, true);
        },
        HandleLifetime());
}

void DailyQuestButton::OnClick() {
    if (DailyQuestPanel* panel = DailyQuestPanel::Instance()) panel->Show();
    // Stored before the check below, which would otherwise still read "false" and leave the dot
    // on.
    engine::PlayerPrefs::SetString(OPENED_KEY, "true");
    CheckNotiActive();
}

void DailyQuestButton::SubscribeQuests() {
    if (questsSubscribed_) return;
    MessageManager* bus = Bus();
    // The flag stays false without a bus, so a later call can try again.
    if (bus == nullptr) return;
    bus->AddSubscriber(ZelMessageType::OnProgressDailyQuest, this);
    bus->AddSubscriber(ZelMessageType::OnCompleteDailyQuest, this);
    questsSubscribed_ = true;
}

void DailyQuestButton::Unsubscribe() {
    MessageManager* bus = Bus();
    if (bus == nullptr) return;
    if (levelUpSubscribed_) bus->RemoveSubscriber(ZelMessageType::OnLevelUp, this);
    if (questsSubscribed_) {
        bus->RemoveSubscriber(ZelMessageType::OnProgressDailyQuest, this);
        bus->RemoveSubscriber(ZelMessageType::OnCompleteDailyQuest, this);
    }
    levelUpSubscribed_ = questsSubscribed_ = false;
}

void DailyQuestButton::OnDestroy() {
    Unsubscribe();
}

} // namespace game
