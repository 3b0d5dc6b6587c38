// A milestone marker of the ranking board.
#include "liveops/panels/LeaderboardRewardMilestone.h"

#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"

#include <string>
#include <utility>

namespace game {

// Shows one milestone and passes its taps on. Init stores the milestone, index and handler and
// requests the icon, which is delivered through a callback. SetClaim sets the look and the canvas
// group's interactable flag, and OnClick reads that flag before handing this marker to the
// handler, so a claimed marker stays silent.
void LeaderboardRewardMilestone::Init(const MilestoneInfo& milestone, int32_t index,
                                      std::function<void(LeaderboardRewardMilestone&)> click) {
    Milestone = milestone;
    Index = index;
    onClick = std::move(click);
    if (engine::Text* amount = textQuantity.Get()) amount->text = std::to_string(milestone.reward.count);
    const auto* sprites = ManagerContainer::FindManager<SpriteController>();
    if (sprites == nullptr || icon.Get() == nullptr) return;
    // The callback holds the image weakly because the marker may be gone when the sprite arrives;
    // a null sprite leaves the present picture.
    const engine::WeakRef<engine::Image> target = icon;
    sprites->GetIconSprite(
        milestone.reward.id,
        [target](engine::SpritePtr sprite) {
            if (engine::Image* image = target.Get(); image != nullptr && sprite != nullptr)
                image->sprite = std::move(sprite);
        },
        this);
}

void LeaderboardRewardMilestone::SetClaim(bool claimed, bool reachScore) {
    if (engine::GameObject* mark = highlight.Get()) mark->SetActive(reachScore && !claimed);
    if (engine::GameObject* mark = tick.Get()) mark->SetActive(claimed);
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        group->alpha = claimed ? CLAIMED_ALPHA : 1.0f;
        group->interactable = !claimed;
        group->blocksRaycasts = !claimed;
    }
}

void LeaderboardRewardMilestone::OnClick() {
    // Without a canvas group the tap goes through, and refusing it is left to the handler.
    if (const engine::CanvasGroup* group = canvasGroup.Get(); group != nullptr && !group->interactable)
        return;
    if (onClick) onClick(*this);
}

} // namespace game
