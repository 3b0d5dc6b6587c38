// The task row: binding, texts, refresh, find and claim.
#include "progression/sidequests/SideQuestElement.h"

#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/SideQuestElementState.h"
#include "data/save/DataController.h"
#include "engine/io/PlayerPrefs.h"
#include "platform/VornController.h"
#include "progression/sidequests/SideQuestPass.h"
#include "world/map/MapManager.h"

#include <algorithm>
#include <utility>

namespace game {

namespace {
MessageManager* Bus() {
    return ManagerContainer::FindManager<MessageManager>();
}

void Show(const engine::WeakRef<engine::GameObject>& node, bool shown) {
    if (engine::GameObject* go = node.Get()) go->SetActive(shown);
}
} // namespace

SideQuestElementState* SideQuestElement::State() const {
    return DataWrapperQuest::GetSideQuestElementState(Data.id);
}

bool SideQuestElement::IsMet() const {
    const SideQuestElementState* state = State();
    return state != nullptr && SideQuestPass::IsMet(Data, *state);
}

bool SideQuestElement::IsClaimed() const {
    const SideQuestElementState* state = State();
    return state != nullptr && state->hasReceiveReward;
}

void SideQuestElement::InitData(const QuestData& task, std::function<void(SideQuestElement*)> onComplete,
                                std::function<void(const std::string&)> onFind) {
    Data = task;
    onClickComplete = std::move(onComplete);
    onClickFind = std::move(onFind);
    gameObject()->SetName(task.id);
    if (engine::Image* picture = icon.Get(); picture != nullptr && !task.requirement.empty())
        if (auto* sprites = ManagerContainer::FindManager<SpriteController>()) {
            const engine::WeakRef<engine::Image> target(picture);
            sprites->GetIconSprite(
                task.requirement.front().id,
                [target](engine::SpritePtr sprite) {
                    if (engine::Image* shown = target.Get(); shown != nullptr && sprite != nullptr)
                        shown->sprite = std::move(sprite);
                },
                this);
        }
    if (engine::Text* quantity = textRewardQuantity.Get())
        quantity->text = std::to_string(SideQuestPass::Points(task));
    UpdateText();
    if (MessageManager* bus = Bus()) {
        if (!languageSubscribed_) bus->AddSubscriber(ZelMessageType::OnChangeLanguage, this);
        if (!progressSubscribed_) bus->AddSubscriber(ZelMessageType::OnProgressSideQuest, this);
        languageSubscribed_ = progressSubscribed_ = true;
        if (MapManager* map = MapManager::Instance()) {
            const engine::WeakRef<SideQuestElement> self(this);
            map->SubscribeOnDestroy([self] {
                if (SideQuestElement* row = self.Get()) {
                    row->Unsubscribe(ZelMessageType::OnChangeLanguage);
                    row->Unsubscribe(ZelMessageType::OnProgressSideQuest);
                }
            });
        }
    }
    Init();
}

void SideQuestElement::UpdateText() {
    engine::Text* text = textDescription.Get();
    if (text == nullptr) return;
    const std::string key = "name_" + Data.id;
    if (GameUtils::ContainTranslateText(key)) {
        text->text = GameUtils::GetTranslateText(key);
        return;
    }
    const std::string requirement = Data.requirement.empty() ? std::string() : Data.requirement.front().id;
    text->text = GameUtils::GetQuestName(Data.type, requirement, SideQuestPass::RequirementAmount(Data));
}

void SideQuestElement::Init() {
    const SideQuestElementState* state = State();
    const int p = state != nullptr ? state->progress : 0;
    const int n = SideQuestPass::RequirementAmount(Data);
    const bool claimed = state != nullptr && state->hasReceiveReward;
    const bool met = p >= n;
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = claimed ? CLAIMED_ALPHA : 1.0f;
    if (claimed)
        gameObject()->SetAsLastSibling();
    else if (met)
        gameObject()->SetAsFirstSibling();
    if (engine::Text* progress = textProgress.Get())
        progress->text = std::to_string(std::clamp(p, 0, std::max(n, 0))) + "/" + std::to_string(n);
    Show(bgComplete, met && !claimed);
    Show(tick, claimed);
    Show(rewardGroup, !claimed);
    Show(iconFind, !met && !claimed);
    Show(textReward, !met);
    Show(textClaim, met);
}

void SideQuestElement::OnClickFind() {
    if (IsMet() || Data.requirement.empty()) return;
    if (onClickFind) onClickFind(Data.requirement.front().id);
}

void SideQuestElement::OnClickComplete() {
    engine::PlayerPrefs::SetInt(PASSIVE_TUT_PREF, 1);
    SideQuestElementState* state = State();
    // A second tap before the row refreshed, or a tap on a row that is not met, would add the points again
    // or for nothing.
    if (state == nullptr || state->hasReceiveReward || !SideQuestPass::IsMet(Data, *state)) return;
    if (onClickComplete)
        onClickComplete(this);
    else
        state->hasReceiveReward = true;
    Unsubscribe(ZelMessageType::OnProgressSideQuest);
    if (MessageManager* bus = Bus())
        bus->SendMessage(Message::Of<ZelMessageType::OnRewardProgressSideQuest>());
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(false);
    if (VornController* vorn = VornController::Instance())
        vorn->TrackTask(Data.id, Vorn::TaskQuestStatus::done);
    Init();
}

void SideQuestElement::Handle(const Message& message) {
    if (message.type == ZelMessageType::OnProgressSideQuest) {
        if (message.Payload<ZelMessageType::OnProgressSideQuest>().id == Data.id) Init();
    } else if (message.type == ZelMessageType::OnChangeLanguage) {
        UpdateText();
    }
}

void SideQuestElement::Unsubscribe(ZelMessageType type) {
    bool& flag = type == ZelMessageType::OnChangeLanguage ? languageSubscribed_ : progressSubscribed_;
    if (!flag) return;
    flag = false;
    if (MessageManager* bus = Bus()) bus->RemoveSubscriber(type, this);
}

void SideQuestElement::OnDestroy() {
    Unsubscribe(ZelMessageType::OnChangeLanguage);
    Unsubscribe(ZelMessageType::OnProgressSideQuest);
}

} // namespace game
