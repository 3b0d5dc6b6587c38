// The shared reward popup.
#include "progression/rewards/PopupGift.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "core/pool/UISkeletonAnimationController.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/save/DataController.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/Text.h"
#include "progression/rewards/PopupGiftElement.h"
#include "ui/framework/ItemProp.h"

namespace game {

namespace {

void Play(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(clip);
}

void SetActive(const engine::WeakRef<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

void SetAlpha(engine::Text* text, float alpha) {
    if (text == nullptr) return;
    engine::Color colour = text->color;
    colour.a = alpha;
    text->color = colour;
}

} // namespace

void PopupGift::Awake() {
    engine::WeakRef<PopupGift> self(this);
    pauseToken_ = engine::Application::pauseNotice().Subscribe(
        [self](bool paused) {
            PopupGift* popup = self.Get();
            if (popup == nullptr || !paused || popup->hasRewarded || !popup->IsShown()) return;
            // The popup stays open; the next claim only closes it.
            popup->Grant(Icons::None);
        },
        Lifetime());
}

void PopupGift::OnDestroy() {
    if (engine::Engine::HasCurrent()) engine::Application::pauseNotice().Unsubscribe(pauseToken_);
}

bool PopupGift::IsShown() const {
    return gameObject()->activeInHierarchy();
}

void PopupGift::Init(const std::vector<CountObject>& giftRewards, int boxId, const std::string& earnSource,
                     const std::string& sourceSub) {
    // A gift still owed is granted before the next one replaces it.
    if (!hasRewarded) Grant(Icons::None);
    sub = sourceSub;
    rewards = giftRewards;
    source = earnSource;

    ShowRewardRows(elements, elementHolder.Get(), elementTemplate, rewards, "reward popup: the row template");

    gameObject()->SetActive(true);
    SetAlpha(title.Get(), 0);
    SetActive(continueText, false);
    SetActive(congratulationPanel, false);
    ShowBox(boxId);
    if (UISkeletonAnimationController* box = boxReward.Get()) {
        box->PlayAnimationDuplicate("idle", false);
        box->AddAnimation("idle", false, 0);
        box->AddAnimation("start", false, 0);
    }
    StopCoroutine(congratulation_);
    congratulation_ = StartCoroutine(Congratulation());
    appearTimeStamp = engine::Time::time();
    hasRewarded = false;
}

void PopupGift::ShowBox(int boxId) {
    boxReward = nullptr;
    engine::GameObject* group = boxGroup.Get();
    if (group == nullptr) return;
    group->SetActive(true);
    if (boxId < 0 || static_cast<std::size_t>(boxId) >= group->childCount())
        engine::Log::Error("reward popup: no box variant " + std::to_string(boxId) + " (the popup has " +
                           std::to_string(group->childCount()) + "); the gift opens without a box");
    for (std::size_t i = 0; i < group->childCount(); ++i) {
        engine::GameObject* box = group->GetChild(i);
        const bool shown = static_cast<int>(i) == boxId;
        box->SetActive(shown);
        if (shown) boxReward = box->GetComponent<UISkeletonAnimationController>();
    }
}

void PopupGift::LeaveVariant() {
    if (engine::GameObject* group = boxGroup.Get())
        for (std::size_t i = 0; i < group->childCount(); ++i)
            group->GetChild(i)->SetActive(false);
}

engine::Routine PopupGift::Congratulation() {
    co_await engine::WaitSeconds{CONGRATULATION_DELAY};
    SetActive(congratulationPanel, true);
    SetActive(boxGroup, false);
    if (engine::Text* heading = title.Get()) heading->FadeAlpha(1.0f, TITLE_FADE_SECONDS);
    // Every row of the pool, shown or not, so a row shown by the next gift starts from the same scale.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        PopupGiftElement* row = elements[i].Get();
        if (row == nullptr) continue;
        engine::Transform& t = row->transform();
        t.localScale = {0, 0, 0};
        engine::Tweens::Scale(t, 1.0f, ROW_GROW_SECONDS + ROW_GROW_STEP * static_cast<double>(i))
            .SetEase(engine::Ease::OutBack);
    }
    Play(openClip);
    LeaveVariant();
    co_await engine::WaitSecondsRealtime{CONTINUE_DELAY};
    SetActive(continueText, true);
}

void PopupGift::Update() {
    if (!clickNormal && engine::Input::GetMouseButtonDown(0)) Claim();
}

void PopupGift::OnClickClaim() {
    if (clickNormal) Claim();
}

void PopupGift::Claim() {
    if (!(engine::Time::time() - appearTimeStamp > CLAIM_AFTER)) return;
    if (!hasRewarded) {
        Grant(Icons::Fly);
        Play(rewardClip);
    }
    gameObject()->SetActive(false);
    if (OnClickContinue) OnClickContinue();
}

void PopupGift::Grant(Icons icons) {
    hasRewarded = true;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        const CountObject& reward = rewards[i];
        GameUtils::LogCurrencyEarn(reward.id, source, reward.count, sub);
        if (icons == Icons::Fly) {
            PopupGiftElement* row = i < elements.size() ? elements[i].Get() : nullptr;
            if (row != nullptr) ItemProp::Spawn(reward.id, reward.count, row->gameObject(), true);
        }
        // Whole, whatever room the storage has.
        DataWrapperItem::AddItem(reward.id, reward.count, false);
    }
    // Written at once, not left to the saver's next round: on a pause the saver has already written before
    // this notice arrives, and the game may be stopped before the next round comes.
    if (auto* data = ManagerContainer::FindManager<DataController>()) {
        data->SaveData(true);
        data->CheckSaveData(true);
    }
}

void PopupGift::OnDisable() {
    // A popup hidden before its claim (its panel closed, its scene left) would otherwise lose the items:
    // they are granted as on a pause.
    if (!hasRewarded) Grant(Icons::None);
    StopCoroutine(congratulation_);
}

} // namespace game
