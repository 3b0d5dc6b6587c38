// The milestone button: binding, refresh, lock, taps and claims.
#include "progression/sidequests/SideQuestRewardButton.h"

#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/SideQuestState.h"
#include "data/save/DataController.h"
#include "engine/io/PlayerPrefs.h"
#include "platform/VornController.h"
#include "progression/sidequests/SideQuestController.h"
#include "progression/sidequests/SideQuestPass.h"
#include "ui/framework/ItemProp.h"

#include <utility>

namespace game {

namespace {
// Drives one milestone's normal and premium sides from the sheet row and the island's saved state.
// InitData comes first, since it stores the island, the index and the row that the other methods
// read; Init then draws what is reached and claimed, and SetLock switches the premium side. A tap
// goes through OnClick, which either hands over to OnClickComplete or calls onShowInfo. A claim
// changes the saved state first and then redraws through Init, so the marks follow the stored
// index.
void Show(const engine::WeakRef<engine::GameObject>& node, bool shown) {
    if (engine::GameObject* go = node.Get()) go->SetActive(shown);
}

// Fills one side from its reward; a side without a reward hides.
void Bind(RewardButtonGroup& group, const SideQuestRewardData& reward, const engine::Object* owner) {
    engine::Button* button = group.buttonReward.Get();
    if (reward.id.empty()) {
        if (button != nullptr) button->gameObject()->SetActive(false);
        return;
    }
    if (button != nullptr) button->gameObject()->SetActive(true);
    // A special background swaps the labels: the name shows in place of the bare quantity.
    Show(group.specialBG, reward.hasSpecialBackground);
    if (engine::Text* quantity = group.textQuantity.Get()) {
        quantity->text = std::to_string(reward.quantity);
        quantity->gameObject()->SetActive(!reward.hasSpecialBackground);
    }
    if (engine::Text* name = group.textName.Get()) {
        name->gameObject()->SetActive(reward.hasSpecialBackground);
        name->text = SideQuestRewardButton::RewardName(reward.id, reward.quantity);
    }
    if (engine::Image* picture = group.iconReward.Get())
        if (auto* sprites = ManagerContainer::FindManager<SpriteController>()) {
            // The callback holds only a weak reference, so a sprite that arrives after the image
            // is gone is dropped. A null sprite leaves the current picture.
            const engine::WeakRef<engine::Image> target(picture);
            sprites->GetIconSprite(
                reward.id,
                [target](engine::SpritePtr sprite) {
                    if (engine::Image* shown = target.Get(); shown != nullptr && sprite != nullptr)
                        shown->sprite = std::move(sprite);
                },
                owner);
        }
}
} // namespace

std::string SideQuestRewardButton::RewardName(const std::string& id, int quantity) {
    std::string name = GameUtils::GetTranslateText("name_" + id);
    if (quantity > 1) name += " x " + std::to_string(quantity);
    return name;
}

// Looked up again each time, so no pointer is kept between calls. Callers treat null as neither
// reached nor claimed.
SideQuestState* SideQuestRewardButton::State() const {
    return DataWrapperQuest::GetSideQuestByMap(mapId);
}

bool SideQuestRewardButton::IsReached() const {
    const SideQuestState* state = State();
    return state != nullptr && SideQuestPass::IsReached(*state, index);
}

// The index alone picks the side: 3 is the normal reward of the fourth milestone, 1003 its premium
// one. This relies on milestone indices staying below PREMIUM_INDEX.
bool SideQuestRewardButton::HasReward(int rewardIndex) const {
    const SideQuestRewardData& reward =
        rewardIndex >= SideQuestPass::PREMIUM_INDEX ? Data.rewardPremium : Data.rewardNormal;
    return !reward.id.empty();
}

// The lock has no flag of its own; the icon's active state is the record, so hiding the icon
// elsewhere would unlock the side. Without an icon the side counts as unlocked.
bool SideQuestRewardButton::IsLocked() const {
    const engine::GameObject* lock = iconLock.Get();
    return lock != nullptr && lock->activeSelf();
}

// Sets up what does not depend on claims; ticks, fading and highlights wait for Init. The
// milestone is copied because later taps and redraws read it, and the number shown is index + 1,
// so index 0 reads 1.
void SideQuestRewardButton::InitData(const SideQuestState& state, const SideQuestMilestoneData& milestone,
                                     int milestoneIndex,
                                     std::function<void(SideQuestRewardButton*, bool)> showInfo) {
    mapId = state.mapId;
    Data = milestone;
    index = milestoneIndex;
    onShowInfo = std::move(showInfo);
    Bind(normalGroup, milestone.rewardNormal, this);
    Bind(premiumGroup, milestone.rewardPremium, this);
    if (engine::Text* number = textMilestone.Get()) number->text = std::to_string(index + 1);
}

// A claimed side shows its tick, fades and stops taking taps. The highlight needs a reached,
// unclaimed reward, and highlightAllowed adds the lock condition for the premium side.
void SideQuestRewardButton::Refresh(RewardButtonGroup& group, int rewardIndex, bool highlightAllowed) {
    const SideQuestState* state = State();
    const bool claimed = state != nullptr && SideQuestPass::IsClaimed(*state, rewardIndex);
    if (engine::Button* button = group.buttonReward.Get()) button->SetInteractable(!claimed);
    Show(group.iconTick, claimed);
    // A side without a reward is hidden and never glows.
    Show(group.highlight, !claimed && IsReached() && highlightAllowed && HasReward(rewardIndex));
    if (engine::CanvasGroup* fade = group.canvasGroup.Get()) fade->alpha = claimed ? CLAIMED_ALPHA : 1.0f;
}

void SideQuestRewardButton::Init(int count) {
    // Kept for LogPass, which recognises the last milestone by it, and for the redraw after a
    // claim.
    countMilestones = count;
    Show(iconReachMilestone, IsReached());
    Refresh(normalGroup, index, true);
    Refresh(premiumGroup, index + SideQuestPass::PREMIUM_INDEX, !IsLocked());
    // The names are read again: the language may have changed since the binding.
    for (auto* pair : {&normalGroup, &premiumGroup}) {
        const SideQuestRewardData& reward = pair == &normalGroup ? Data.rewardNormal : Data.rewardPremium;
        engine::Text* name = pair->textName.Get();
        // Names hidden by Bind, on sides without a special background, are skipped.
        if (name != nullptr && name->gameObject()->activeSelf() && !reward.id.empty())
            name->text = RewardName(reward.id, reward.quantity);
    }
}

// Recomputes only the premium highlight, since the lock affects no other mark that Init draws.
void SideQuestRewardButton::SetLock(bool isLock) {
    Show(iconLock, isLock);
    const SideQuestState* state = State();
    const int premium = index + SideQuestPass::PREMIUM_INDEX;
    const bool claimed = state != nullptr && SideQuestPass::IsClaimed(*state, premium);
    Show(premiumGroup.highlight, IsReached() && !isLock && !claimed && HasReward(premium));
}

void SideQuestRewardButton::OnClick(bool isPremium) {
    const SideQuestState* state = State();
    const int rewardIndex = isPremium ? index + SideQuestPass::PREMIUM_INDEX : index;
    // The premium side must also be unlocked. Whatever fails here, including an already claimed or
    // unreached reward, leads to the info callback instead.
    const bool open = state != nullptr && IsReached() && !SideQuestPass::IsClaimed(*state, rewardIndex) &&
                      (!isPremium || !IsLocked());
    const SideQuestRewardData& reward = isPremium ? Data.rewardPremium : Data.rewardNormal;
    if (open && !reward.id.empty())
        OnClickComplete(isPremium);
    else if (onShowInfo)
        onShowInfo(this, isPremium);
    if (SideQuestController* controller = SideQuestController::Instance()) controller->ScrollToNewest();
}

// Repeats only the state and claimed tests; that the milestone is reached, the side unlocked and
// the reward present is established by OnClick, so a direct caller must check these itself.
void SideQuestRewardButton::OnClickComplete(bool isPremium) {
    SideQuestState* state = State();
    const int rewardIndex = isPremium ? index + SideQuestPass::PREMIUM_INDEX : index;
    if (state == nullptr || SideQuestPass::IsClaimed(*state, rewardIndex)) return;
    const SideQuestRewardData& reward = isPremium ? Data.rewardPremium : Data.rewardNormal;
    // Recorded before the item is added, so another call for the same side stops at the test
    // above. The premium side of index 4 stores 1004.
    state->rewardReceived.push_back(rewardIndex);
    DataWrapperItem::AddItem(reward.id, reward.quantity);
    RewardButtonGroup& group = isPremium ? premiumGroup : normalGroup;
    // The icon flies from the tapped side, or from the whole milestone when the button is gone.
    engine::GameObject* from =
        group.buttonReward.Get() != nullptr ? group.buttonReward.Get()->gameObject() : gameObject();
    ItemProp::Spawn(reward.id, reward.quantity, from, true);
    Init(countMilestones);
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnRewardProgressSideQuest>());
    // Saves only after the claim mark and the item are both in place.
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
    // The source reads like side_quest_3_Premium for island 3.
    GameUtils::LogCurrencyEarn(reward.id,
                               SIDE_QUEST + std::to_string(mapId) + (isPremium ? "_Premium" : "_Normal"),
                               reward.quantity, "Ingame");
    LogPass();
}

// Reports the pass's start on a claim at the first milestone and its end on a claim at the last,
// each once per island through its own preference. Either side can trigger it. On a ladder of one
// milestone the first claim logs the start, and the other side's claim then falls through to log
// the end. The preference is set even when there is no tracker.
void SideQuestRewardButton::LogPass() {
    const std::string island = std::to_string(mapId);
    const std::string task = "event_pass_" + island;
    VornController* vorn = VornController::Instance();
    if (index == 0 && engine::PlayerPrefs::GetInt(LOG_START_PREF + island, 0) == 0) {
        if (vorn != nullptr) vorn->TrackTask(task, Vorn::TaskQuestStatus::start);
        engine::PlayerPrefs::SetInt(LOG_START_PREF + island, 1);
    } else if (index + 1 == countMilestones && engine::PlayerPrefs::GetInt(LOG_END_PREF + island, 0) == 0) {
        if (vorn != nullptr) vorn->TrackTask(task, Vorn::TaskQuestStatus::done);
        engine::PlayerPrefs::SetInt(LOG_END_PREF + island, 1);
    }
}

} // namespace game
