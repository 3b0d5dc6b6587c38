// The ads ladder's reward popup.
#include "liveops/relax/AdRewardPanel.h"

#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "core/text/GameUtils.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "ui/framework/ItemProp.h"

namespace game {

// Opens with a reward and a callback, then closes once per opening. Show stores both, asks for the
// icon, resets the popup's scale and sets canClick; OnClickClose uses up that flag, shrinks the
// popup, spawns the flying reward and runs the callback. Show has to come first, since the close
// reads the data and onClose it left.
void AdRewardPanel::Show(const CountObject& reward, std::function<void()> closed) {
    data = reward;
    onClose = std::move(closed);
    const std::uint64_t request = ++request_;
    if (icon.Get() != nullptr)
        if (auto* sprites = ManagerContainer::FindManager<SpriteController>()) {
            engine::WeakRef<AdRewardPanel> self(this);
            sprites->GetIconSprite(
                reward.id,
                [self, request](engine::SpritePtr sprite) {
                    AdRewardPanel* panel = self.Get();
                    // An answer counts only for the latest Show: if reward A was request 1 and B
                    // is now request 2, A's late sprite is dropped.
                    if (panel == nullptr || panel->request_ != request || !sprite) return;
                    if (engine::Image* image = panel->icon.Get()) image->sprite = std::move(sprite);
                },
                this);
        }
    if (engine::Text* label = volume.Get()) label->text = "x" + std::to_string(reward.count);
    if (engine::GameObject* body = popup.Get()) body->transform().SetLocalScale(0);
    gameObject()->SetAsLastSibling();
    gameObject()->SetActive(true);
    if (engine::Button* button = closeBtn.Get()) button->SetInteractable(true);
    scale_.Kill();
    scale_ = ScaleIn(popup.Get());
    canClick = true;
}

void AdRewardPanel::OnClickClose() {
    if (!canClick) return;
    // Cleared before the shrink starts, so a second tap during the animation cannot spawn the
    // reward or run the callback again.
    canClick = false;
    if (engine::Button* button = closeBtn.Get()) button->SetInteractable(false);
    scale_.Kill();
    engine::WeakRef<AdRewardPanel> self(this);
    if (engine::GameObject* body = popup.Get())
        scale_ = ScaleOut(body, [self] {
            if (AdRewardPanel* panel = self.Get()) panel->gameObject()->SetActive(false);
        });
    else
        gameObject()->SetActive(false);
    // The claim granted and saved the reward; the close shows it arriving.
    engine::GameObject* from = popup.Get() != nullptr ? popup.Get() : gameObject();
    ItemProp::Spawn(data.id, data.count, from, true);
    GameUtils::LogCurrencyEarn(data.id, EARN_SOURCE, data.count, EARN_SUB);
    // The callback leaves the field before it runs, so one that calls Show again keeps the new
    // onClose.
    std::function<void()> closed = std::move(onClose);
    onClose = {};
    if (closed) closed();
}

} // namespace game
