// The quest list: its rows and their pool, the presentation loop, the fades and the pointing hand.
#include "progression/quests/QuestPanel.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "core/widgets/ScrollViewHelper.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/QuestState.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigWrapperQuest.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/RectTransform.h"
#include "progression/quests/QuestElement.h"
#include "ui/framework/ItemProp.h"

#include <algorithm>

namespace game {

namespace {
MessageManager* Bus() {
    return ManagerContainer::FindManager<MessageManager>();
}
} // namespace

void QuestPanel::Start() {
    StartCoroutine(StartNextFrame());
}

engine::Routine QuestPanel::StartNextFrame() {
    co_await engine::NextFrame{};
    // The rows present at the start are shown without the new-quest presentation.
    SpawnAllQuestIcons(true);
    StartCoroutine(CheckQueueQuest());
    if (engine::GameObject* pointer = hand.Get()) pointer->SetActive(false);
    if (MessageManager* bus = Bus(); bus != nullptr && !subscribed_) {
        bus->AddSubscriber(ZelMessageType::OnLevelUp, this);
        subscribed_ = true;
    }
}

void QuestPanel::OnDestroy() {
    if (subscribed_)
        if (MessageManager* bus = Bus()) bus->RemoveSubscriber(ZelMessageType::OnLevelUp, this);
    subscribed_ = false;
    SceneService<QuestPanel>::OnDestroy();
}

void QuestPanel::Handle(const Message& message) {
    if (message.type != ZelMessageType::OnLevelUp) return;
    engine::WeakRef<QuestPanel> self(this);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            QuestPanel* panel = self.Get();
            if (panel == nullptr) return;
            // Quests gated by the new level unlock here: otherwise one reached by harvesting would wait
            // for the next completion or island entry.
            if (!DataWrapperQuest::UnlockNewQuests().empty())
                if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
            panel->SpawnAllQuestIcons(false);
        },
        LEVEL_UP_DELAY, true);
}

// ---- Fades ----

void QuestPanel::Fade(float alpha) {
    engine::CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr) return;
    engine::Tweens::Kill(engine::TweenTarget(group));
    group->Fade(alpha, FADE_SECONDS);
}

void QuestPanel::Show() {
    Fade(1);
}

void QuestPanel::Hide() {
    Fade(0);
}

// ---- Rows ----

void QuestPanel::ForceCompleteQuest(const std::string& id) {
    const auto found = activeElements.find(id);
    if (found == activeElements.end() || DataWrapperQuest::GetQuestState(id) == nullptr) return;
    QuestElement* element = found->second.Get();
    const QuestData* row = ConfigWrapperQuest::GetQuestData(id);
    if (element == nullptr || row == nullptr) return;
    const int sum = RequirementSum(*row);
    element->UpdateProgress(sum, sum);
    element->CompleteQuest();
}

void QuestPanel::SpawnAllQuestIcons(bool onStartGame) {
    for (const QuestState& state : DataWrapperQuest::GetAllActiveQuests()) {
        if (activeElements.contains(state.id)) continue;
        // Read before the row is bound: a quest whose dialog settles while it binds queues itself.
        const bool settled = state.hasPlayDialog;
        QuestElement* element = AddQuestIcon(state);
        if (element != nullptr && settled && !onStartGame) SubscribeNewQuest(element);
    }
}

QuestElement* QuestPanel::AddQuestIcon(const QuestState& state) {
    QuestElement* element = GetNewElement();
    if (element == nullptr) return nullptr;
    activeElements[state.id] = element;
    engine::WeakRef<QuestPanel> self(this);
    element->Init(&state, [self](QuestElement* done) {
        if (QuestPanel* panel = self.Get()) panel->SubscribeCompleteQuest(done);
    });
    return element;
}

QuestElement* QuestPanel::GetNewElement() {
    QuestElement* element = nullptr;
    while (element == nullptr && !poolElements.empty()) {
        element = poolElements.front().Get();
        poolElements.erase(poolElements.begin());
    }
    if (element == nullptr) {
        engine::GameObject* holder = elementHolder.Get();
        engine::GameObject* copy =
            holder != nullptr ? engine::Engine::Current().Instantiate(questElementTemplate.name, holder)
                              : nullptr;
        element = copy != nullptr ? copy->GetComponent<QuestElement>() : nullptr;
        if (element == nullptr) {
            engine::Log::Error("QuestPanel: the row template '" + questElementTemplate.name +
                               "' makes no QuestElement");
            if (copy != nullptr) engine::GameObject::Destroy(copy);
            return nullptr;
        }
    }
    element->gameObject()->SetAsFirstSibling();
    element->gameObject()->SetActive(true);
    return element;
}

void QuestPanel::RecycleElement(QuestElement* element) {
    if (element == nullptr) return;
    element->gameObject()->SetActive(false);
    element->gameObject()->SetAsLastSibling();
    if (engine::GameObject* tick = element->iconTick.Get()) tick->SetActive(false);
    const bool pooled = std::any_of(poolElements.begin(), poolElements.end(),
                                    [element](const auto& entry) { return entry.Get() == element; });
    if (!pooled) poolElements.emplace_back(element);
    if (const auto found = activeElements.find(element->QuestId());
        found != activeElements.end() && found->second.Get() == element)
        activeElements.erase(found);
}

void QuestPanel::RecycleAllElements() {
    std::vector<QuestElement*> rows;
    auto add = [&rows](QuestElement* element) {
        if (element != nullptr && std::find(rows.begin(), rows.end(), element) == rows.end())
            rows.push_back(element);
    };
    if (engine::GameObject* holder = elementHolder.Get())
        for (const auto& child : holder->children())
            if (child->activeSelf()) add(child->GetComponent<QuestElement>());
    // Rows hidden by their binding (a quest without a sheet row) are inactive but still listed as shown.
    for (const auto& entry : activeElements)
        add(entry.second.Get());
    for (QuestElement* element : rows)
        RecycleElement(element);
    activeElements.clear();
}

bool QuestPanel::PointAtFirstQuest() {
    engine::GameObject* holder = elementHolder.Get();
    engine::GameObject* pointer = hand.Get();
    if (holder == nullptr || pointer == nullptr) return false;
    const auto& rows = holder->children();
    // Rows back in the pool are inactive and sit behind the active ones.
    const bool anyActive = std::any_of(rows.begin(), rows.end(), [pointer](const auto& row) {
        return row.get() != pointer && row->activeSelf() && !row->IsMarkedForDestroy();
    });
    if (!anyActive) return false;
    engine::GameObject* top = holder->GetChild(0);
    pointer->SetParent(top);
    pointer->transform().localPosition = {};
    pointer->SetActive(true);
    handDelayDisappear.Stop();
    const engine::WeakRef<engine::GameObject> shown(pointer);
    handDelayDisappear = ManagerExtension::DelayInvoke(
        this,
        [shown] {
            if (engine::GameObject* go = shown.Get()) go->SetActive(false);
        },
        HAND_SECONDS, true);
    return true;
}

// ---- Presentation ----

namespace {
void Enqueue(std::deque<QuestPanel::Queued>& queue, QuestElement* element) {
    if (element == nullptr) return;
    const std::string& id = element->QuestId();
    const bool waiting = std::any_of(queue.begin(), queue.end(), [element, &id](const QuestPanel::Queued& q) {
        return q.element.Get() == element && q.questId == id;
    });
    if (!waiting) queue.push_back({engine::WeakRef<QuestElement>(element), id});
}
} // namespace

void QuestPanel::SubscribeNewQuest(QuestElement* element) {
    Enqueue(newQuestsQueue, element);
}

void QuestPanel::SubscribeCompleteQuest(QuestElement* element) {
    Enqueue(completeQuestsQueue, element);
}

QuestElement* QuestPanel::StillShowing(const Queued& entry) const {
    QuestElement* element = entry.element.Get();
    if (element == nullptr || element->QuestId() != entry.questId) return nullptr;
    const auto found = activeElements.find(entry.questId);
    if (found == activeElements.end() || found->second.Get() != element) return nullptr;
    return element;
}

engine::Routine QuestPanel::CheckQueueQuest() {
    while (true) {
        bool completion = false;
        Queued entry;
        if (!completeQuestsQueue.empty()) {
            entry = completeQuestsQueue.front();
            completeQuestsQueue.pop_front();
            completion = true;
        } else if (!newQuestsQueue.empty()) {
            entry = newQuestsQueue.front();
            newQuestsQueue.pop_front();
        } else {
            co_await engine::NextFrame{};
            continue;
        }
        // A row queued as new that completed (and went back to the pool) before its turn is not presented.
        QuestElement* element = StillShowing(entry);
        if (element == nullptr) continue;
        engine::WeakRef<QuestElement> weak(element);

        ScrollViewHelper* helper = nullptr;
        if (engine::ScrollRect* view = scrollView.Get())
            helper = view->gameObject()->GetComponent<ScrollViewHelper>();
        if (helper != nullptr) {
            const engine::RoutineHandle scrolling = helper->StartCoroutine(helper->MakeElementVisible(
                engine::WeakRef<engine::RectTransform>(&engine::RectTransform::Of(element->gameObject()))));
            co_await scrolling;
        }
        element = weak.Get();
        if (element == nullptr) continue;

        if (completion) {
            OnCompleteQuest(element);
            co_await engine::WaitSeconds{PRESENT_SECONDS};
            RecycleElement(weak.Get());
            // The quests the completion unlocked: those whose dialog is settled are presented as new, the
            // others start their dialog as they bind.
            SpawnAllQuestIcons(false);
        } else {
            const std::string id = entry.questId;
            if (element->PlayNewQuestAnimation())
                co_await engine::WaitSeconds{PRESENT_SECONDS};
            else
                co_await engine::NextFrame{}; // it completed itself and waits in the completion queue
            if (MessageManager* bus = Bus())
                bus->SendMessage(Message::Of<ZelMessageType::OnSpawnNewQuest>({.id = id}));
        }
        co_await engine::NextFrame{};
    }
}

void QuestPanel::OnCompleteQuest(QuestElement* element) {
    if (auto* audio = ManagerContainer::FindManager<AudioManager>(); audio != nullptr && finishQuestClip)
        audio->PlaySfx(finishQuestClip, false, 0);
    element->StopAllCoroutines();
    element->PlayAnimation("Complete");
    const QuestData* row = element->Data();
    if (row == nullptr) return;
    // The rewards were granted with the completion; the icons only show where they went.
    ItemProp::Spawn("ss_999", row->exp, element->gameObject(), true);
    ItemProp::Spawn(row->rewards, element->gameObject(), true);
    for (const CountObject& reward : row->rewards)
        GameUtils::LogCurrencyEarn(reward.id, "quest", reward.count, "Ingame");
}

} // namespace game
