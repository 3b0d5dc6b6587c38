// The quest list's pointing hand.
#include "progression/quests/QuestPanel.h"

#include "core/container/ManagerExtension.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace game {

// Fades the whole quest list and lends one hand object to its top row for a short while. The hand
// starts hidden, and each successful pointing call restarts the timer that hides it.
void QuestPanel::Start() {
    if (engine::GameObject* pointer = hand.Get()) pointer->SetActive(false);
}

namespace {
void FadeList(engine::CanvasGroup* group, float to) {
    if (group == nullptr) return;
    // Without this, a fade in and a fade out could run together and pull the alpha both ways.
    engine::Tweens::Kill(group);
    group->Fade(to, QuestPanel::FADE_SECONDS).SetEase(engine::Ease::Linear);
}
} // namespace

void QuestPanel::Show() {
    FadeList(canvasGroup.Get(), 1);
}

void QuestPanel::Hide() {
    FadeList(canvasGroup.Get(), 0);
}

bool QuestPanel::PointAtFirstQuest() {
    engine::GameObject* holder = elementHolder.Get();
    engine::GameObject* pointer = hand.Get();
    if (holder == nullptr || pointer == nullptr) return false;
    const auto& rows = holder->children();
    // Rows back in the pool are inactive and sit behind the active ones.
    const bool anyActive = std::any_of(rows.begin(), rows.end(), [pointer](const auto& row) {
        // The hand is skipped so that, while it hangs directly under the holder, it does not pass
        // for a row.
        return row.get() != pointer && row->activeSelf() && !row->IsMarkedForDestroy();
    });
    if (!anyActive) return false;
    engine::GameObject* top = holder->GetChild(0);
    pointer->SetParent(top);
    pointer->transform().localPosition = {};
    pointer->SetActive(true);
    // A second call 1.5 s after the first would otherwise see the hand hidden 0.5 s later by the
    // old timer.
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

} // namespace game
