// The pass icon: its start, countdown, dot, completion and the settlement at expiry.
#include "progression/sidequests/SideQuestIcon.h"

#include "core/bundles/SpriteController.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "core/utils/Utils.h"
#include "data/accessors/offers/DataWrapperIAP.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/records/saved/SideQuestState.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperQuest.h"
#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/RemoteContent.h"
#include "progression/DialogController.h"
#include "progression/sidequests/SideQuestListener.h"
#include "progression/sidequests/SideQuestPanel.h"
#include "progression/sidequests/SideQuestPass.h"
#include "progression/sidequests/SideQuestRewardPanel.h"
#include "ui/framework/UIHolder.h"

#include <algorithm>
#include <cstdio>

namespace game {

namespace {
MessageManager* Bus() {
    return ManagerContainer::FindManager<MessageManager>();
}

void Save() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

// The source of the analytics of a pass reward.
std::string RewardSource(int mapId, bool isPremium) {
    return "side_quest_" + std::to_string(mapId) + (isPremium ? "_Premium" : "_Normal");
}
} // namespace

std::string SideQuestIcon::CountdownText(int64_t remaining) {
    const auto seconds = static_cast<float>(remaining);
    const int days = Utils::GetDays(seconds);
    const int hours = Utils::GetHoursInDay(seconds);
    char text[64];
    std::snprintf(text, sizeof text, "<color=%s>%dd%02dh</color>", days < URGENT_DAYS ? "#E42923" : "#000000",
                  days, hours);
    return text;
}

SideQuestState* SideQuestIcon::State() const {
    return DataWrapperQuest::GetSideQuestByMap(mapId);
}

bool SideQuestIcon::IsCurrentIsland() const {
    return PlayerPrefController::CurrentMap() == mapId;
}

void SideQuestIcon::Start() {
    StartCoroutine(StartRoutine());
}

void SideQuestIcon::Hide() {
    gameObject()->SetActive(false);
}

engine::Routine SideQuestIcon::StartRoutine() {
    SideQuestState* state = State();
    if (state == nullptr || state->completed) {
        Hide();
        co_return;
    }
    if (IsCurrentIsland() && !dialogId.empty() && !DataWrapperTutorialDialog::HasDialogPlayed(dialogId)) {
        if (DialogController* dialogs = DialogController::Instance()) dialogs->Show(dialogId);
        DataWrapperTutorialDialog::CompleteDialog(dialogId);
        Save();
    }
    const SideQuestMapData* sheet = ConfigWrapperQuest::GetSideQuestData(mapId);
    if (sheet == nullptr) {
        engine::Log::Error("SideQuestIcon: island " + std::to_string(mapId) +
                           " has a pass but no pass sheet");
        Hide();
        co_return;
    }
    data = *sheet;
    CheckNotiActive();
    state = State();
    if (state == nullptr) co_return;
    SideQuestPass::NormalizeStamp(*state);
    if (TimeManager::UnixTimeNow() >= SideQuestPass::EndTime(*state, *data)) {
        StartCoroutine(SettleWhenAlone());
        co_return;
    }
    StartCoroutine(CountDown());
    Subscribe(ZelMessageType::OnBuyIAP);
    Subscribe(ZelMessageType::OnProgressSideQuest);
    Subscribe(ZelMessageType::OnRewardProgressSideQuest);
    if (engine::PlayerPrefs::GetInt(SideQuestListener::FIRST_TIME_PREF + std::to_string(mapId), 0) == 0)
        Subscribe(ZelMessageType::OnSideQuestReachRequirementFirstTime);
    if (engine::Image* picture = icon.Get()) {
        picture->SetEnabled(false);
        if (auto* sprites = ManagerContainer::FindManager<SpriteController>()) {
            const engine::WeakRef<engine::Image> target(picture);
            sprites->GetIconSprite(
                "sq_" + std::to_string(mapId) + "_icon",
                [target](engine::SpritePtr sprite) {
                    engine::Image* shown = target.Get();
                    if (shown == nullptr || sprite == nullptr) return;
                    shown->sprite = std::move(sprite);
                    shown->SetEnabled(true);
                },
                this);
        }
    }
    if (IsCurrentIsland())
        for (const QuestData& task : data->quests)
            listeners_.push_back(SideQuestListener::Create(task));
    CreatePanel();
}

void SideQuestIcon::CreatePanel() {
    UIHolder* holder = UIHolder::Instance();
    if (holder == nullptr) {
        engine::Log::Error("SideQuestIcon: no popup layer; the pass panel is not made");
        return;
    }
    auto request = engine::RemoteContent::Current().Instantiate(PANEL_ADDRESS, holder->gameObject());
    const engine::WeakRef<SideQuestIcon> self(this);
    request->OnCompleted([self](const engine::ContentRequest<engine::WeakRef<engine::GameObject>>& r) {
        SideQuestIcon* owner = self.Get();
        engine::GameObject* made = r.succeeded() ? r.result().Get() : nullptr;
        if (made == nullptr) {
            engine::Log::Error(std::string("SideQuestIcon: the pass panel '")
                                   .append(PANEL_ADDRESS)
                                   .append("' was not made"));
            return;
        }
        auto* created = made->GetComponent<SideQuestPanel>();
        if (owner == nullptr || created == nullptr) {
            if (created == nullptr)
                engine::Log::Error(std::string("SideQuestIcon: '")
                                       .append(PANEL_ADDRESS)
                                       .append("' holds no SideQuestPanel"));
            engine::GameObject::Destroy(made);
            return;
        }
        owner->panel = created;
        created->Initialize(owner->mapId);
        made->SetActive(false);
    });
}

engine::Routine SideQuestIcon::CountDown() {
    while (true) {
        const SideQuestState* state = State();
        if (state == nullptr || !data) co_return;
        const int64_t remaining = SideQuestPass::EndTime(*state, *data) - TimeManager::UnixTimeNow();
        if (remaining <= 0) break;
        if (engine::Text* text = textCountDown.Get()) text->text = CountdownText(remaining);
        co_await engine::WaitSecondsRealtime{1};
    }
    if (engine::Text* text = textCountDown.Get()) text->text = COUNTDOWN_ENDED;
    Unsubscribe(ZelMessageType::OnProgressSideQuest);
    co_await SettleWhenAlone();
}

engine::Routine SideQuestIcon::SettleWhenAlone() {
    // A scene loading beside the island (the loading curtain of a travel) waits: the summary would open
    // in a scene about to go.
    while (engine::SceneManager::sceneCount() > 1)
        co_await engine::NextFrame{};
    CompleteAllQuest();
    RewardAll();
    Hide();
}

void SideQuestIcon::Subscribe(ZelMessageType type) {
    if (std::find(subscribed_.begin(), subscribed_.end(), type) != subscribed_.end()) return;
    MessageManager* bus = Bus();
    if (bus == nullptr) return;
    bus->AddSubscriber(type, this);
    subscribed_.push_back(type);
}

void SideQuestIcon::Unsubscribe(ZelMessageType type) {
    const auto found = std::find(subscribed_.begin(), subscribed_.end(), type);
    if (found == subscribed_.end()) return;
    if (MessageManager* bus = Bus()) bus->RemoveSubscriber(type, this);
    subscribed_.erase(found);
}

void SideQuestIcon::OnDisable() {
    for (const ZelMessageType type : std::vector<ZelMessageType>(subscribed_))
        Unsubscribe(type);
}

void SideQuestIcon::OnClick() {
    if (SideQuestPanel* shown = panel.Get()) shown->Show("");
}

void SideQuestIcon::Handle(const Message& message) {
    switch (message.type) {
    case ZelMessageType::OnBuyIAP:
        CheckNotiActive();
        return;
    case ZelMessageType::OnProgressSideQuest:
    case ZelMessageType::OnRewardProgressSideQuest:
        CheckNotiActive();
        CheckIconActive();
        return;
    case ZelMessageType::OnSideQuestReachRequirementFirstTime:
        if (SideQuestPanel* shown = panel.Get())
            shown->Show(std::to_string(PlayerPrefController::CurrentMap()));
        return;
    default:
        return;
    }
}

void SideQuestIcon::CheckNotiActive() {
    engine::GameObject* dot = noti.Get();
    SideQuestState* state = State();
    if (dot == nullptr || state == nullptr || !data) return;
    const bool premium = DataWrapperIAP::HasBoughtPack(data->premiumPackName);
    dot->SetActive(SideQuestPass::HasTaskToClaim(*state, *data) ||
                   SideQuestPass::HasRewardToClaim(*state, *data, premium));
}

void SideQuestIcon::CheckIconActive() {
    SideQuestState* state = State();
    if (state == nullptr || !data || !SideQuestPass::IsEveryRewardClaimed(*state, *data)) return;
    state->completed = true;
    Save();
    Hide();
}

void SideQuestIcon::CompleteAllQuest() {
    SideQuestState* state = State();
    if (state == nullptr || !data) return;
    SideQuestPass::CompleteAllQuest(*state, *data);
    Save();
}

void SideQuestIcon::RewardAll() {
    SideQuestState* state = State();
    if (state == nullptr || !data) return;
    const bool premium = DataWrapperIAP::HasBoughtPack(data->premiumPackName);
    // Granted without entering the claimed list: the pass is completed right after.
    const std::vector<SideQuestNotedReward> noted = SideQuestPass::UnclaimedRewards(*state, *data, premium);
    for (const SideQuestNotedReward& reward : noted) {
        DataWrapperItem::AddItem(reward.id, reward.quantity);
        GameUtils::LogCurrencyEarn(reward.id, RewardSource(mapId, reward.isPremium), reward.quantity,
                                   "Ingame");
    }
    state->completed = true;
    Save();
    if (SideQuestPanel* open = panel.Get()) open->OnClickClose();
    if (noted.empty()) return;
    UIHolder* holder = UIHolder::Instance();
    if (holder == nullptr) {
        engine::Log::Error(
            "SideQuestIcon: no popup layer; the pass rewards were granted without their summary");
        return;
    }
    auto request = engine::RemoteContent::Current().Instantiate(SUMMARY_ADDRESS, holder->gameObject());
    const engine::WeakRef<SideQuestIcon> self(this);
    const int island = mapId;
    request->OnCompleted(
        [self, noted, island](const engine::ContentRequest<engine::WeakRef<engine::GameObject>>& r) {
            engine::GameObject* made = r.succeeded() ? r.result().Get() : nullptr;
            auto* summary = made != nullptr ? made->GetComponent<SideQuestRewardPanel>() : nullptr;
            if (summary == nullptr) {
                engine::Log::Error(std::string("SideQuestIcon: the reward summary '")
                                       .append(SUMMARY_ADDRESS)
                                       .append("' was not made; the rewards were granted"));
                if (made != nullptr) engine::GameObject::Destroy(made);
                return;
            }
            if (SideQuestIcon* owner = self.Get()) owner->rewardPanel = summary;
            summary->Show(noted, island);
        });
}

} // namespace game
