// The long-press arrow.
#include "objects/moveable/ArrowMoveObject.h"

#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

void ArrowMoveObject::Show(engine::Vector3 position) {
    engine::GameObject* node = arrow.Get();
    if (node == nullptr) return;
    if (engine::SkeletonAnimation* skeleton = anim.Get(); skeleton != nullptr && skeleton->IsValid())
        skeleton->animationState().SetAnimation(0, "animation", false);
    node->transform().SetPosition(position);
    node->SetActive(true);
    // Tweens left from an earlier showing would fight the new growth. A caller that also moves the
    // node must start its tween after Show, or it is killed here.
    engine::Tweens::Kill(node->transform());
    node->transform().localScale = {0.25f, 0.25f, 0};
    engine::Tweens::Scale(node->transform(), engine::Vector3(1.4f, 1.4f, 1.4f), GROW_SECONDS);
}

void ArrowMoveObject::Hide() {
    if (engine::GameObject* node = arrow.Get()) node->SetActive(false);
}

bool ArrowMoveObject::IsShown() const {
    const engine::GameObject* node = arrow.Get();
    return node != nullptr && node->activeSelf();
}

} // namespace game
