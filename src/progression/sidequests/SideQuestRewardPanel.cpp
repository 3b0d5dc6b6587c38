// The reward summary: rows, opening, closing and the icons that fly off.
#include "progression/sidequests/SideQuestRewardPanel.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "core/text/GameUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/tween/Tweens.h"
#include "progression/rewards/PopupGiftElement.h"
#include "ui/framework/ItemProp.h"

#include <string>

namespace game {

namespace {
// Presents a list of rewards in a window that scales in, and sends their icons flying when it
// closes. Show builds the rows and stores in onClickClose a closure that knows each row and its
// reward; OnClickClose runs that closure at most once per Show, then shrinks the window and
// deactivates the panel. Both animations act on the same transform, so each first stops the one
// before it.
void Play(const engine::AudioClipPtr& clip) {
    if (auto* audio = ManagerContainer::FindManager<AudioManager>(); audio != nullptr && clip)
        audio->PlaySfx(clip, false, 0);
}
} // namespace

void SideQuestRewardPanel::Show(const std::vector<SideQuestNotedReward>& rewards, int mapId) {
    if (rewards.empty()) return;
    gameObject()->SetActive(true);
    if (engine::Text* title = titleText.Get())
        title->text = GameUtils::GetTranslateText("Rewards") + " " +
                      GameUtils::GetTranslateText("name_island_" + std::to_string(mapId));
    Play(appearClip);
    if (engine::GameObject* window = popup.Get()) {
        engine::Tweens::Kill(engine::TweenTarget(window->transform()));
        window->transform().SetLocalScale(0);
        // Captured weakly because the callback runs after the animation, when the view may be
        // gone.
        const engine::WeakRef<engine::ScrollRect> view = scrollView;
        engine::Tweens::Scale(window->transform(), 1.0f, SCALE_SECONDS)
            .SetEase(engine::Ease::OutBack)
            .OnComplete([view] {
                if (engine::ScrollRect* scroll = view.Get()) scroll->SetHorizontalNormalizedPosition(1);
            });
    }
    engine::GameObject* holder = rewardHolder.Get();
    std::vector<std::pair<SideQuestNotedReward, engine::WeakRef<engine::GameObject>>> rows;
    for (const SideQuestNotedReward& reward : rewards) {
        const ObjectTemplate& row = reward.isPremium ? premiumElementTemplate : normalElementTemplate;
        // Without a holder nothing is made, so each reward ends in the error below and gets no
        // row.
        engine::GameObject* made =
            holder != nullptr ? engine::Engine::Current().Instantiate(row.name, holder) : nullptr;
        auto* element = made != nullptr ? made->GetComponent<PopupGiftElement>() : nullptr;
        if (element == nullptr) {
            engine::Log::Error("SideQuestRewardPanel: the row template '" + row.name +
                               "' makes no PopupGiftElement");
            // An object without the element is removed, so no unfilled row stays in the list.
            if (made != nullptr) engine::GameObject::Destroy(made);
            continue;
        }
        element->Init(reward.id, reward.quantity);
        elements.emplace_back(element);
        rows.emplace_back(reward, engine::WeakRef<engine::GameObject>(made));
    }
    // Captures the rows by copy, since the closure outlives this call. Rewards whose row failed
    // are not in it, and a row destroyed meanwhile is skipped.
    onClickClose = [rows] {
        for (const auto& [reward, row] : rows)
            if (engine::GameObject* from = row.Get()) ItemProp::Spawn(reward.id, reward.quantity, from, true);
    };
}

void SideQuestRewardPanel::OnClickClose() {
    if (onClickClose) {
        // Once: a second tap while the window shrinks would launch the icons again.
        const std::function<void()> fly = std::move(onClickClose);
        onClickClose = nullptr;
        fly();
    }
    Play(disappearClip);
    engine::GameObject* window = popup.Get();
    // With no window to shrink, the panel hides at once.
    if (window == nullptr) {
        gameObject()->SetActive(false);
        return;
    }
    // A tap during the opening half second would otherwise leave two animations pulling the scale
    // in opposite directions.
    engine::Tweens::Kill(engine::TweenTarget(window->transform()));
    const engine::WeakRef<engine::GameObject> self(gameObject());
    engine::Tweens::Scale(window->transform(), 0.0f, SCALE_SECONDS)
        .SetEase(engine::Ease::InBack)
        .OnComplete([self] {
            // The panel stays active until the shrink ends, so the animation is seen.
            if (engine::GameObject* go = self.Get()) go->SetActive(false);
        });
}

} // namespace game
