// The single bouncing arrow that says "here it is": pointed at a map object or a cell, the camera glides
// there in 1 s, and the arrow hides itself 5 s after the last call. Scene service of the map scene: one
// live instance, reached through Instance(). It sits on a holder that stays active; `arrow` is what shows.
#pragma once

#include "core/container/SceneService.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"

namespace engine {
class GameObject;
}

namespace game {

class Bridge;

// A 3-D position handed over by templates' bindings.
struct Vector3Holder {
    engine::Vector3 value;
};

class ArrowFind : public SceneService<ArrowFind> {
public:
    static constexpr double HIDE_DELAY = 5.0;
    static constexpr float CAMERA_SECONDS = 1.0f;

    // Scene data.
    engine::WeakRef<engine::GameObject> arrow;

    // Run time.
    engine::WeakRef<engine::GameObject> objMove; // followed while set
    float offsetY = 0;
    engine::Vector2Int currentCellPos;

    // The arrow at `at`; the camera glides to `cameraTarget` raised by `cameraOffset`. The map objects'
    // kinds, which stand above the world, each give their own heights (see ui/map/SourceNavigator.cpp).
    void Show(engine::Vector3 at, engine::GameObject* cameraTarget, engine::Vector3 cameraOffset);
    void Show(Bridge* bridge);
    void Show(engine::GameObject* object, float offset);
    void Show(engine::Vector2Int cell);
    void SetPosition(const Vector3Holder& position);
    void Hide();
    bool IsShown() const;

    void Update() override;

protected:
    void OnRegistration() override;

private:
    // Places and shows the arrow, following `follow` when set, and restarts the hide wait.
    void Place(engine::Vector3 at, engine::GameObject* follow, float followOffset);
    void MoveCamera(engine::GameObject* target, engine::Vector3 offset);
    engine::Routine HideLater();

    engine::RoutineHandle hide_;
};

} // namespace game
