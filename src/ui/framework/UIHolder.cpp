// The popup layer's start (fade in, templates, preloads) and its fade.
#include "ui/framework/UIHolder.h"

#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/widgets/Button.h"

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

namespace {
// The close button of an open popup: the first active, interactable "ButtonClose" below it.
engine::Button* CloseButtonIn(engine::GameObject* node) {
    if (!node->activeSelf()) return nullptr;
    if (node->name() == "ButtonClose") {
        auto* button = node->GetComponent<engine::Button>();
        if (button && button->enabled() && button->IsInteractable()) return button;
    }
    for (const auto& child : node->children())
        if (engine::Button* found = CloseButtonIn(child.get())) return found;
    return nullptr;
}
} // namespace

bool UIHolder::CloseTopPopup() {
    // The holder's last child draws above the others.
    const auto& children = gameObject()->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (engine::Button* close = CloseButtonIn(it->get())) {
            close->onClick.Invoke();
            return true;
        }
    }
    return false;
}

void UIHolder::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) CloseTopPopup();
}

} // namespace game
