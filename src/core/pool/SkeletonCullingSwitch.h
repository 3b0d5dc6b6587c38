// Stops drawing a map skeleton while no camera sees it, and draws it again once one does.
#pragma once

#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/world2d/Renderer.h"

namespace game {

class SkeletonCullingSwitch : public engine::Component, public engine::VisibilityListener {
public:
    // The skeleton renderer of this object, taken as it wakes; none when it has none.
    engine::WeakRef<engine::SkeletonAnimation> rend;

    void Awake() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
};

} // namespace game
