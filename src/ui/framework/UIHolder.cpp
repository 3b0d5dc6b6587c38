// The popup layer's start (fade in, templates, preloads) and its fade.
#include "ui/framework/UIHolder.h"

#include "engine/tween/Tweens.h"

namespace game {

void UIHolder::OnRegistration() {
    SetUIActive(true);
    // Copies: a hook may create a popup, and nothing here should see the lists change under it.
    const auto templates = popups;
    for (const PopupTemplate& entry : templates) {
        if (entry.templateAssign) entry.templateAssign->AssignTemplate(entry.prefab);
    }
    const auto preloads = preloadPopups;
    for (const PopupTemplate& entry : preloads) {
        if (entry.selfInstantiate) entry.selfInstantiate->SelfInstantiate();
    }
}

void UIHolder::SetUIActive(bool active) {
    isUIActive_ = active;
    engine::CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr) return;
    engine::Tweens::Kill(group);
    group->Fade(active ? 1.0f : 0.0f, FADE_SECONDS).SetEase(engine::Ease::Linear);
}

} // namespace game
