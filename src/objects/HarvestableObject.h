// What a map object a worker harvests shares (minerals and ground loot): its picture, by which the tap
// router orders it and which carries its outline, its harvest bubble, the work animation and sounds, and
// whether a harvest of it is under way.
#pragma once

#include "core/pool/ObjectPool.h"
#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/world2d/Material.h"
#include "objects/MapGridObject.h"
#include "world/characters/PlayerAnimation.h"
#include "world/grid/IOutlineGridObject.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class HarvestMineralUI;

class HarvestableObject : public MapGridObject, public IOutlineGridObject {
public:
    // The harvest effect shows this far above the object, for a second.
    static constexpr float FX_HEIGHT = 0.55f;
    static constexpr float FX_SECONDS = 1.0f;

    // Template data.
    PlayerAnimation harvestAnimation = PlayerAnimation::Chop;
    engine::WeakRef<engine::SpriteRenderer> avatar;
    engine::MaterialPtr outlineMaterial;
    engine::MaterialPtr defaultMaterial;
    // The harvest bubble once it is built. Most objects' bubbles are built on their first use, at
    // `bubbleHeight` above the object (0: built with the object, or it has none) by `buildBubble`, which
    // the templates set: an island of thousands of minerals makes none until the player taps one.
    engine::WeakRef<HarvestMineralUI> harvestUI;
    float bubbleHeight = 0;
    using BubbleBuilder = HarvestMineralUI* (*)(HarvestableObject& owner, float height);
    static inline BubbleBuilder buildBubble = nullptr;
    ObjectTemplate fxHarvest;
    engine::AudioClipPtr startHarvestClip;
    engine::AudioClipPtr finishHarvestClip;

    // Run time.
    bool isHarvesting = false;

    // The bubble's confirm.
    virtual void OnClickHarvest() = 0;

    // The bubble, built now when it was not yet; null for an object without one.
    HarvestMineralUI* HarvestBubble();

    // The object's own position, the front of its footprint by which its picture sorts.
    engine::Vector3 GetRenderPosition() override;
    void SetOutline(bool isActive) override;
    // The middle of the picture's top edge, else the object's position.
    engine::Vector3 GetUpperSpriteBound() const;

protected:
    // What a kind adds to its bubble when it is built.
    virtual void OnBubbleBuilt(HarvestMineralUI& /*bubble*/) {}

    // Shows the harvest effect (a pooled copy of fxHarvest) and returns it to the pool after FX_SECONDS.
    void PlayHarvestFx();
};

} // namespace game
