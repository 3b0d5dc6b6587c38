// The per-engine list of cameras and renderers, and the visibility pass after LateUpdate that raises
// became-visible and became-invisible notices.
// Per-engine service: created on first use, destroyed with the engine.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/EngineService.h"
#include "engine/scene/WeakRef.h"

#include <vector>

namespace engine {

class Camera;
class GameObject;
class Renderer;

class RenderWorld : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::World;

    RenderWorld();
    ~RenderWorld() override;

    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    // Enabled cameras on active objects, in the order they were enabled.
    std::vector<Camera*> cameras() const;

    void AddRenderer(Renderer* renderer);
    // Live renderers, in the order they were first enabled.
    std::vector<Renderer*> renderers() const;

    // Of pieces (and sorting groups) of equal layer and order, the one farther along this axis is drawn
    // behind: an isometric world sets it so that what stands higher on the screen is farther. Zero, the
    // default, leaves them to depth and creation.
    Vector3 sortAxis{};

    // Decides for every renderer whether some camera sees it, and notifies the changes. Each renderer's
    // bounds are kept between passes and computed again only when its transform (or one above it) was
    // marked moved or what it draws changed shape; a transform's member written in place is not seen, as
    // by every cache of the scene (debug builds find such a renderer and say so).
    void UpdateVisibility();

private:
    // Marks the renderers on `object` and below it moved.
    void OnMoved(const GameObject& object);
    static void CheckKeptBounds(Renderer& renderer);

    HookId hook_ = 0;
    HookId changesListener_ = 0;
    std::vector<const GameObject*> walk_;
    std::vector<WeakRef<Camera>> cameras_;
    std::vector<WeakRef<Renderer>> renderers_;
};

} // namespace engine
