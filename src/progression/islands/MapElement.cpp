// The island card's arrow.
#include "progression/islands/MapElement.h"

#include "core/container/ManagerExtension.h"
#include "engine/animation/Animator.h"

namespace game {

MapElement::MapElement() {
    RegisterMethod("HideArrow", [this] { HideArrow(); });
}

void MapElement::ShowArrow() {
    engine::GameObject* shown = arrow.Get();
    if (shown == nullptr) return;
    shown->SetActive(true);
    if (auto* animation = shown->GetComponent<engine::Animator>()) animation->Play(ARROW_ANIMATION);
    ManagerExtension::InvokeUnique(this, "HideArrow", ARROW_SECONDS);
}

void MapElement::HideArrow() {
    if (engine::GameObject* shown = arrow.Get()) shown->SetActive(false);
}

} // namespace game
