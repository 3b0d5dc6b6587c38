// The arrow that rises over an object while a long press on it completes. Scene service: one live
// instance, reached through Instance().
#pragma once

#include "core/container/SceneService.h"
#include "engine/math/Vector3.h"
#include "engine/scene/WeakRef.h"

namespace engine {
class GameObject;
class SkeletonAnimation;
} // namespace engine

namespace game {

class ArrowMoveObject : public SceneService<ArrowMoveObject> {
public:
    static constexpr float GROW_SECONDS = 0.25f;

    // The node that shows, moves and scales; the service's own object stays active so it can be found.
    engine::WeakRef<engine::GameObject> arrow;
    // Plays "animation" once at every showing.
    engine::WeakRef<engine::SkeletonAnimation> anim;

    void Show(engine::Vector3 position);
    void Hide();
    bool IsShown() const;

    void Start() override { Hide(); }
};

} // namespace game
