// A day cell of the seven-day login reward.
#include "liveops/dailyreward/DailyRewardElement.h"

#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "engine/io/PlayerPrefs.h"

namespace game {

namespace {
// A part left unset in the scene, or already destroyed, is passed over, so a cell can lack some of
// its looks.
void SetShown(const engine::WeakRef<engine::GameObject>& part, bool shown) {
    if (engine::GameObject* go = part.Get()) go->SetActive(shown);
}
} // namespace

bool DailyRewardElement::IsClaimed(int32_t day) {
    return engine::PlayerPrefs::GetInt(std::string(CLAIMED_PREF).append(std::to_string(day)), 0) == 1;
}

// Has to run before Init and OnClickReward, since the caption and the claimed key are both built
// from the index set here. The animal's cell returns once it has its index, which leaves its own
// artwork alone.
void DailyRewardElement::InitData(const CountObject& data) {
    index = static_cast<int32_t>(gameObject()->GetSiblingIndex());
    if (index == ANIMAL_DAY) return;
    if (engine::Text* text = quantity.Get()) text->text = "x" + std::to_string(data.count);
    // Numbers each fill, so that a picture answering an earlier fill is dropped instead of
    // covering the newer one. The weak reference covers a cell destroyed while its picture loads.
    const std::uint64_t request = ++request_;
    if (icon.Get() == nullptr) return;
    if (auto* sprites = ManagerContainer::FindManager<SpriteController>()) {
        const engine::WeakRef<DailyRewardElement> self(this);
        sprites->GetIconSprite(
            data.id,
            [self, request](engine::SpritePtr sprite) {
                DailyRewardElement* cell = self.Get();
                if (cell == nullptr || cell->request_ != request || !sprite) return;
                if (engine::Image* image = cell->icon.Get()) image->sprite = std::move(sprite);
            },
            this);
    }
}

// The caption counts from one: index 0 asks for the text "Day 1".
void DailyRewardElement::Init(bool check) {
    SetShown(mask, false);
    SetShown(highlight, check);
    SetShown(bgDefault, !check);
    if (engine::Button* b = button.Get()) b->SetInteractable(check);
    if (engine::Text* text = dayText.Get())
        text->text =
            GameUtils::GetTranslateText(std::string("Day").append(" ").append(std::to_string(index + 1)));
}

void DailyRewardElement::ShowMask() {
    SetShown(mask, true);
}

// Does not test for an earlier claim, so every call raises the count; the button is disabled here
// and the panel asks IsClaimable first. The prefs are written before the message goes out, so a
// receiver that calls IsClaimed already gets true.
void DailyRewardElement::OnClickReward() {
    engine::PlayerPrefs::SetInt(std::string(CLAIMED_PREF).append(std::to_string(index)), 1);
    engine::PlayerPrefs::SetInt(COUNT_PREF, engine::PlayerPrefs::GetInt(COUNT_PREF, 0) + 1);
    SetShown(mask, true);
    SetShown(highlight, false);
    SetShown(bgDefault, true);
    if (engine::Button* b = button.Get()) b->SetInteractable(false);
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnEarnDailyReward>({.index = index}));
}

} // namespace game
