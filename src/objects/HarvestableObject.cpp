// The picture-side behaviour of harvested map objects.
#include "objects/HarvestableObject.h"

#include "core/container/ManagerExtension.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/SpriteRenderer.h"
#include "world/harvest/HarvestMineralUI.h"

namespace game {

// Gives harvested objects their bubble, their place in the picture order, their outline and their
// harvest effect. A bubble already in harvestUI is returned as it is; otherwise it is built from
// bubbleHeight, and OnBubbleBuilt runs once harvestUI is set, so a kind's addition can already
// reach it there. A failed build leaves bubbleHeight alone, so the next call tries again.
HarvestMineralUI* HarvestableObject::HarvestBubble() {
    if (HarvestMineralUI* built = harvestUI.Get()) return built;
    if (bubbleHeight <= 0 || buildBubble == nullptr) return nullptr;
    HarvestMineralUI* bubble = buildBubble(*this, bubbleHeight);
    if (bubble == nullptr) return nullptr;
    // Built once: a bubble taken away later is not made again.
    bubbleHeight = 0;
    harvestUI = bubble;
    OnBubbleBuilt(*bubble);
    return bubble;
}

engine::Vector3 HarvestableObject::GetRenderPosition() {
    // Where its picture sorts: the front of its footprint, on which the picture stands.
    return gameObject()->transform().position();
}

engine::Vector3 HarvestableObject::GetUpperSpriteBound() const {
    if (const engine::SpriteRenderer* renderer = avatar.Get()) {
        const engine::Bounds b = renderer->bounds();
        // Bounds are measured from their centre: a centre at y 2 with a height of 1 gives a top
        // edge at 2.5.
        return {b.center.x, b.center.y + b.size.y / 2, b.center.z};
    }
    return gameObject()->transform().position();
}

void HarvestableObject::PlayHarvestFx() {
    if (fxHarvest.empty()) return;
    const engine::Vector3 at = gameObject()->transform().position() + engine::Vector3(0, FX_HEIGHT, 0);
    engine::GameObject* fx = ObjectPool::Spawn(fxHarvest, nullptr, at);
    if (fx == nullptr) return;
    // The pooled effect may be gone before the delay ends, so the callback holds it weakly and
    // recycles it only if it still exists.
    engine::WeakRef<engine::GameObject> effect(fx);
    ManagerExtension::DelayInvoke(
        this,
        [effect] {
            if (engine::GameObject* done = effect.Get()) ObjectPool::Recycle(done);
        },
        FX_SECONDS);
}

void HarvestableObject::SetOutline(bool isActive) {
    if (engine::SpriteRenderer* renderer = avatar.Get()) {
        const engine::MaterialPtr& material = isActive ? outlineMaterial : defaultMaterial;
        // An unset material leaves the renderer with the one it has.
        if (material) renderer->material = material;
    }
}

} // namespace game
