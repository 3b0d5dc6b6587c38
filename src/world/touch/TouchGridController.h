// The island's tap router: a press picks the front-most touchable map object under the finger, a clean
// release over it calls its OnClick. One per island scene.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <vector>

namespace engine {
class Collider2D;
class Object;
} // namespace engine

namespace game {

class IOutlineGridObject;
class ITouchableGridObject;

class TouchGridController : public engine::Component {
public:
    // The map object whose outline is showing: tapped objects clear the previous one's outline and set
    // themselves. None once that object is gone or a map scene was unloaded.
    static IOutlineGridObject* LatestClickedObject();
    static void SetLatestClickedObject(IOutlineGridObject* object);

    // The sort key of the press rule: the smaller key is drawn in front.
    static float RenderOrder(engine::Vector3 position) { return position.y - 0.01f * position.x; }
    // The same key as an axis for the island's drawing, so that what is drawn in front is what a tap takes.
    static engine::Vector3 RenderOrderAxis() { return {-0.01f, 1, 0}; }

    // The collider picked at the last press that hit something touchable; none before that.
    engine::Collider2D* LatestClickCollider() const;

    void Awake() override;
    void Update() override;

private:
    void OnPress();
    void OnRelease();

    static inline IOutlineGridObject* latestClickedObject_ = nullptr;
    static inline engine::WeakRef<engine::Object> latestClickedOwner_;

    engine::WeakRef<engine::Collider2D> latestClickCollider_;
    std::vector<engine::Collider2D*> gridObjects_;
    std::vector<engine::Collider2D*> hits_;
};

} // namespace game
