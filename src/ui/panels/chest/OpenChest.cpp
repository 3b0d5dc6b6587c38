// The chest's opening view.
#include "ui/panels/chest/OpenChest.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "core/pool/UISkeletonAnimationController.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/save/DataController.h"
#include "engine/animation/SkeletonGraphic.h"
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

// Runs one chest opening from the box animation to the payout. Init stores the rewards and marks
// them as owed, the Congratulation routine reveals them step by step, and Update waits for the
// press that pays them and leaves the view. The flag hasRewarded ties these together: the press, a
// pause, a disable and a new Init each test it before calling GrantRewards, which sets it first,
// so one opening pays once.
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

void OpenChest::Awake() {
    engine::WeakRef<OpenChest> self(this);
    pauseToken_ = engine::Application::pauseNotice().Subscribe(
        [self](bool paused) {
            OpenChest* view = self.Get();
            // After a grant on pause the view stays as it is; the next accepted press finds the
            // flag set and only closes it.
            if (view == nullptr || !paused || view->hasRewarded) return;
            view->GrantRewards(false);
        },
        Lifetime());
}

void OpenChest::OnDestroy() {
    // The notice is reached only while an engine exists, as this may run during its teardown.
    if (engine::Engine::HasCurrent()) engine::Application::pauseNotice().Unsubscribe(pauseToken_);
}

void OpenChest::Init(const std::vector<CountObject>& chestRewards, int boxId, const std::string& earnSource) {
    // Rewards of an earlier opening still owed are granted before they are replaced.
    if (!hasRewarded) GrantRewards(false);
    // Replaced only after the grant above, because GrantRewards reads both the rewards and the
    // source of the earlier opening.
    rewards = chestRewards;
    source = earnSource;

    ShowRewardRows(elements, elementHolder.Get(), elementTemplate, rewards,
                   "chest view: the reward row template");

    gameObject()->SetActive(true);
    // The title starts transparent so that the fade in Congratulation has something to bring in.
    SetAlpha(title.Get(), 0);
    SetActive(continueText, false);
    SetActive(congratulationPanel, false);
    ShowBox(boxId);
    if (UISkeletonAnimationController* box = boxReward.Get()) {
        if (engine::SkeletonGraphic* graphic = box->graphic()) graphic->color = engine::Color::white();
        box->PlayAnimationDuplicate("idle", false);
        box->AddAnimation("open", true, 0);
    }
    // A second Init on a view still open would otherwise leave the old routine running, which
    // would reveal the new rows too early.
    StopCoroutine(congratulation_);
    congratulation_ = StartCoroutine(Congratulation());
    appearTimeStamp = engine::Time::time();
    // From here on the new rewards are owed, and whichever of press, pause or disable comes first
    // pays them.
    hasRewarded = false;
}

void OpenChest::ShowBox(int boxId) {
    boxReward = nullptr;
    for (std::size_t i = 0; i < boxGroup.size(); ++i) {
        engine::GameObject* box = boxGroup[i].Get();
        if (box == nullptr) continue;
        // An id of -1 equals no index, so every box is hidden and boxReward stays null, which Init
        // and OnDisable both test for.
        const bool shown = static_cast<int>(i) == boxId;
        box->SetActive(shown);
        if (shown) boxReward = box->GetComponent<UISkeletonAnimationController>();
    }
}

engine::Routine OpenChest::Congratulation() {
    co_await engine::WaitSeconds{CONGRATULATION_DELAY};
    SetActive(congratulationPanel, true);
    if (engine::Text* heading = title.Get()) heading->FadeAlpha(1.0f, TITLE_FADE_SECONDS);
    // Bounded by both lists, since there may be more row objects than rewards, or fewer.
    for (std::size_t i = 0; i < elements.size() && i < rewards.size(); ++i) {
        PopupGiftElement* row = elements[i].Get();
        if (row == nullptr) continue;
        engine::Transform& t = row->transform();
        t.localScale = {0, 0, 0};
        // Later rows take longer to grow: rows 0, 1 and 2 need 1.0, 1.2 and 1.4 seconds.
        engine::Tweens::Scale(t, 1.0f, ROW_GROW_SECONDS + ROW_GROW_STEP * static_cast<double>(i))
            .SetEase(engine::Ease::OutBack);
    }
    Play(openClip);
    // At normal game speed the text appears about 4.333 seconds after the opening, while Update
    // already accepts a press once 4 seconds have passed.
    co_await engine::WaitSecondsRealtime{CONTINUE_DELAY};
    SetActive(continueText, true);
}

void OpenChest::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    // An early press is ignored, not remembered, and one at exactly 4 seconds still counts as
    // early.
    if (engine::Time::time() - appearTimeStamp <= COLLECT_AFTER) return;
    if (!hasRewarded) {
        // Granted before the view is hidden; in the other order OnDisable would find the rewards
        // owed and grant them without icons.
        GrantRewards(true);
        Play(rewardClip);
    }
    gameObject()->SetActive(false);
    if (OnClickContinue) OnClickContinue();
}

void OpenChest::GrantRewards(bool withIcons) {
    // Set before any reward is added, so a call that arrives during the loop finds nothing owed.
    hasRewarded = true;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        const CountObject& reward = rewards[i];
        GameUtils::LogCurrencyEarn(reward.id, source, reward.count, "Ingame");
        if (withIcons) {
            // A reward without a live row loses only its flying icon; it is added below all the
            // same.
            PopupGiftElement* row = i < elements.size() ? elements[i].Get() : nullptr;
            if (row != nullptr) ItemProp::Spawn(reward.id, reward.count, row->gameObject(), true);
        }
        // Whole, whatever room the storage has.
        DataWrapperItem::AddItem(reward.id, reward.count, false);
    }
    // Granted rewards are written at once, not left to the saver's next round: the game may be stopped
    // before it comes (a pause has already written the state when this runs).
    if (auto* data = ManagerContainer::FindManager<DataController>()) {
        data->SaveData(true);
        data->CheckSaveData(true);
    }
}

void OpenChest::OnDisable() {
    // Rewards paid for are never lost: a view closed or unloaded before the press grants them.
    if (!hasRewarded) GrantRewards(false);
    StopCoroutine(congratulation_);
    if (UISkeletonAnimationController* box = boxReward.Get()) box->PlayAnimationDuplicate("idle", false);
    for (const auto& entry : boxGroup)
        if (engine::GameObject* box = entry.Get()) box->SetActive(false);
}

} // namespace game
