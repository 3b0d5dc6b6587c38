// The end-of-event reward popup.
#include "liveops/panels/LeaderboardRewardPanel.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "progression/rewards/PopupGiftElement.h"
#include "ui/framework/ItemProp.h"

#include <algorithm>
#include <string>
#include <utility>

namespace game {

// Shows reward pages one after another and closes after the last. Show opens the first page and
// queues later ones in rewardDatas_ while the popup is active; OnClickClose lets the shown rewards
// fly, then sets up the next page or starts the closing animation, which ends in FinishClose.
// closing_ covers that animation, and onClosePopup_ gathers the callbacks of all the pages until
// the final close.
void LeaderboardRewardPanel::Start() {
    // The strip shows one reward per view: a cell as wide as the layout itself.
    if (engine::GridLayoutGroup* layout = rewardLayout.Get()) {
        const engine::Vector2 cell = layout->cellSize;
        const float width = engine::RectTransform::Of(layout->gameObject()).size().x;
        layout->cellSize = engine::Vector2{width, cell.y};
    }
}

void LeaderboardRewardPanel::Show(const LeaderboardRewardPage& page, std::function<void()> onClose) {
    // The object is still active during the closing animation, so a page handed over then is
    // queued too, and FinishClose picks it up.
    if (gameObject()->activeSelf()) {
        rewardDatas_.push_back(page);
    } else {
        gameObject()->SetActive(true);
        InitPanel(page);
    }
    // Empty callbacks are kept out here, which lets FinishClose call each entry without a check.
    if (onClose) onClosePopup_.push_back(std::move(onClose));
}

void LeaderboardRewardPanel::Hide() {
    gameObject()->SetActive(false);
}

void LeaderboardRewardPanel::InitPanel(const LeaderboardRewardPage& page) {
    // Makes the claim button work again when a page opens straight out of the closing animation.
    closing_ = false;
    for (const engine::WeakRef<PopupGiftElement>& slot : mileStoneElements_) {
        if (PopupGiftElement* element = slot.Get()) {
            // Hidden as well as destroyed, so an old slot does not show beside the new ones even
            // if its removal comes later.
            element->gameObject()->SetActive(false);
            engine::Object::Destroy(element->gameObject());
        }
    }
    mileStoneElements_.clear();
    engine::Text* rank = textTop.Get();
    if (rank != nullptr) {
        rank->text = std::string();
        rank->gameObject()->SetActive(false);
    }
    if (engine::GameObject* frame = popup.Get()) {
        // The frame may still be at full size from the page before, so it is set to 0 for the new
        // page to grow from nothing.
        frame->transform().SetLocalScale(0);
        ScaleIn(frame);
    }

    for (const engine::WeakRef<engine::GameObject>& cup : cups) {
        if (engine::GameObject* picture = cup.Get()) picture->SetActive(false);
    }
    if (!cups.empty()) {
        // Ranks past the last cup share it: with 4 cups, rank 1 picks index 0 and rank 9 is held
        // at index 3. A rank of 0 also gives index 0.
        const int index = std::clamp(page.top - 1, 0, static_cast<int>(cups.size()) - 1);
        if (engine::GameObject* picture = cups[static_cast<std::size_t>(index)].Get())
            picture->SetActive(true);
    }

    topRewards_ = page.topRewards;
    mileStoneRewards_ = page.mileStoneRewards;
    if (rank != nullptr) {
        rank->text = std::to_string(page.top);
        // The first three ranks are told by their cup alone; the number appears from rank 4 on.
        rank->gameObject()->SetActive(page.top > 3);
    }

    engine::GameObject* holder = milestoneElementHolder.Get();
    for (const CountObject& reward : mileStoneRewards_) {
        if (holder == nullptr || rewardElementTemplate.empty()) break;
        engine::GameObject* made = engine::Engine::Current().Instantiate(rewardElementTemplate.name, holder);
        PopupGiftElement* element = made != nullptr ? made->GetComponent<PopupGiftElement>() : nullptr;
        if (element == nullptr) {
            engine::Log::Error("reward popup: the milestone slot template makes no reward slot");
            if (made != nullptr) engine::Object::Destroy(made);
            // Stops instead of skipping, so slot i keeps belonging to reward i; OnClickClose pairs
            // the two lists by index. Every slot comes from the same template, so the rest would
            // most likely fail as well.
            break;
        }
        made->SetActive(true);
        element->Init(reward.id, reward.count);
        mileStoneElements_.emplace_back(element);
    }
    const bool anyMileStone = !mileStoneRewards_.empty();
    for (const engine::WeakRef<engine::GameObject>* part : {&scrollRewards, &btnBack, &btnNext}) {
        if (engine::GameObject* go = part->Get()) go->SetActive(anyMileStone);
    }

    // More rank rewards than slots are beyond what the popup shows; they are paid all the same.
    for (std::size_t i = 0; i < rewardTopElements.size(); ++i) {
        PopupGiftElement* slot = rewardTopElements[i].Get();
        if (slot == nullptr) continue;
        // Slots without a reward are hidden, which also clears those of the page before: with 3
        // slots and 2 rewards the third goes.
        const bool used = i < topRewards_.size();
        slot->gameObject()->SetActive(used);
        if (used) slot->Init(topRewards_[i].id, topRewards_[i].count);
    }
}

void LeaderboardRewardPanel::OnClickClose() {
    // Ignores further taps during the closing animation, which would send the same rewards flying
    // again.
    if (closing_) return;
    for (std::size_t i = 0; i < topRewards_.size() && i < rewardTopElements.size(); ++i) {
        if (PopupGiftElement* slot = rewardTopElements[i].Get())
            ItemProp::Spawn(topRewards_[i].id, topRewards_[i].count, slot->gameObject(), true);
    }
    for (std::size_t i = 0; i < mileStoneRewards_.size() && i < mileStoneElements_.size(); ++i) {
        if (PopupGiftElement* slot = mileStoneElements_[i].Get())
            ItemProp::Spawn(mileStoneRewards_[i].id, mileStoneRewards_[i].count, slot->gameObject(), true);
    }
    if (!rewardDatas_.empty()) {
        // The page is moved to a local before pop_front, because a reference to the queue's front
        // would dangle while InitPanel reads it.
        const LeaderboardRewardPage next = std::move(rewardDatas_.front());
        rewardDatas_.pop_front();
        InitPanel(next);
        return;
    }
    closing_ = true;
    engine::WeakRef<LeaderboardRewardPanel> self(this);
    engine::GameObject* frame = popup.Get();
    if (frame == nullptr) {
        FinishClose();
        return;
    }
    // The animation can outlast the popup, so its end callback holds the panel weakly.
    ScaleOut(frame, [self] {
        if (LeaderboardRewardPanel* panel = self.Get()) panel->FinishClose();
    });
}

void LeaderboardRewardPanel::FinishClose() {
    // A page handed over while the popup was closing opens instead of being dropped with the popup.
    if (!rewardDatas_.empty()) {
        const LeaderboardRewardPage next = std::move(rewardDatas_.front());
        rewardDatas_.pop_front();
        InitPanel(next);
        // The callbacks are not run here; they wait until a close finds the queue empty.
        return;
    }
    closing_ = false;
    // The list is emptied and the popup hidden before any callback runs. A callback that calls
    // Show therefore opens its page at once, and its own callback joins a new list instead of the
    // one being walked.
    auto callbacks = std::move(onClosePopup_);
    onClosePopup_.clear();
    gameObject()->SetActive(false);
    for (const auto& callback : callbacks)
        callback();
}

void LeaderboardRewardPanel::Scroll(float by) {
    // The position is kept between 0 and 1: a step of 0.1 from 0.95 ends at 1, not 1.05.
    if (engine::ScrollRect* strip = itemReward.Get())
        strip->SetHorizontalNormalizedPosition(
            std::clamp(strip->horizontalNormalizedPosition() + by, 0.0f, 1.0f));
}

void LeaderboardRewardPanel::ScrollToNext() {
    Scroll(SCROLL_STEP);
}

void LeaderboardRewardPanel::ScrollToPrevious() {
    Scroll(-SCROLL_STEP);
}

} // namespace game
