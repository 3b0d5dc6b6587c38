// A bomb bought in the build menu and placed on the island: while it is dragged it greys the energy-cost
// minerals its energy pack's budget covers, nearest first; once placed it is paid (one bomb item, or the
// pack's gem price when it was bought with gems), counts down three seconds, harvests the greyed minerals
// without their energy cost, gives the unspent budget as energy, clears the fog and is destroyed. Nothing
// of a bomb is saved.
#pragma once

#include "data/records/sheets/GemToEnergy.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Event.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "objects/moveable/MoveableObject.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace game {

class AnimatorSkeletonController;
class GridBuildSystem;
class Mineral;

class Bomb : public MoveableObject {
public:
    static constexpr int COUNTDOWN_FROM = 3;
    static constexpr double COUNTDOWN_STEP_SECONDS = 1.0; // real time
    static constexpr double DESTROY_AFTER_SECONDS = 0.5;  // game time
    static constexpr int OVERLAY_SORTING_ORDER = 20;
    static constexpr float OVERLAY_DEPTH = -2.0f;

    // Template data. `id` (the map object's) is the bomb item's id and its energy pack's.
    engine::WeakRef<AnimatorSkeletonController> avatar;
    engine::WeakRef<engine::Text> textCountDown;
    engine::AudioClipPtr explodeClip;

    // Run time.
    bool isBought = false; // paid with gems: the player held none of the bomb item
    GemToEnergy pack;
    std::vector<engine::WeakRef<Mineral>> mineralsToExplode;
    int sumEnergy = 0;

    bool IsExploding() const { return isExploding_; }
    const std::string& ID() const { return id; }

    void SetSource(bool bought) { isBought = bought; }
    // Recomputes the preview around the bomb's cell; the grid calls it whenever it draws its preview tiles.
    // Once the countdown runs the greyed minerals are the blast's and stay as they are.
    void DrawExplodeRange(bool hasRedTile);
    // Every previewed mineral looks normal again (the move bar's No).
    void UndrawExplodeRange();

    // Placed for good: payment, then the countdown.
    void Init(engine::Vector2Int cell) override;
    // A bomb blocks no path.
    void SubscribeObstacle() override {}
    void UnsubscribeObstacle() override {}
    // Nothing of it is saved.
    void UpdatePosition() override {}
    void CreateGridObject() override { Init(area.position); }
    void OnActivate() override;
    void OnStopMoving() override;
    void SetOverlay(bool isOverlay) override;
    // The press is taken only while the bomb can still be moved.
    void OnMouseDown() override;

    engine::Routine CountDownExplode();

    void Awake() override;
    void OnDestroy() override;

private:
    void LoadPack();
    void Explode();

    bool isExploding_ = false;
    std::vector<int> costs_;
    engine::Event<bool>::Token previewToken_ = 0;
    engine::WeakRef<GridBuildSystem> previewGrid_;
};

} // namespace game
