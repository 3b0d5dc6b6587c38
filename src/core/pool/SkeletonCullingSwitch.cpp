// The skeleton's drawing follows its visibility; the skeleton keeps its time and stays seen by the cameras.
#include "core/pool/SkeletonCullingSwitch.h"

#include "engine/scene/GameObject.h"

namespace game {

void SkeletonCullingSwitch::Awake() {
    rend = gameObject()->GetComponent<engine::SkeletonAnimation>();
}

void SkeletonCullingSwitch::OnBecameVisible() {
    if (auto* skeleton = rend.Get()) skeleton->SetRendererEnabled(true);
}

void SkeletonCullingSwitch::OnBecameInvisible() {
    if (auto* skeleton = rend.Get()) skeleton->SetRendererEnabled(false);
}

} // namespace game
