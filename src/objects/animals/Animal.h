// An animal of the island: fed with an item from the storage, it grows for its sheet's harvest time and is
// then harvested for its reward, hungry again. While it waits it wanders around its home cell along
// walkable paths, turning between its front and back poses. An animal is never an obstacle for the walkers.
#pragma once

#include "core/pool/AnimatorSkeletonController.h"
#include "engine/audio/AudioClip.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "objects/moveable/MoveableObject.h"

#include <array>
#include <functional>
#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

struct AnimalData;
struct AnimalState;

class Animal : public MoveableObject {
public:
    static constexpr const char* IDLE = "Idle";
    static constexpr const char* TOUCH = "Touch";
    static constexpr const char* WALK = "Walk";
    static constexpr const char* EAT = "Eat";
    // The first feeding of this animal is ready at once.
    static constexpr const char* QUICK_FIRST_FEED_ID = "a_02";
    static constexpr float TAP_SCALE = 1.15f;
    static constexpr double TAP_SECONDS = 0.2;
    static constexpr float NAME_SECONDS = 3.0f;
    // The wander: a pause of 3 to 5 s of real time, then a walk of offsets 0..5 from the home cell.
    static constexpr float WANDER_MIN_SECONDS = 3.0f;
    static constexpr float WANDER_MAX_SECONDS = 5.0f;
    static constexpr int WANDER_MIN_OFFSET = 3;
    static constexpr int WANDER_MAX_OFFSET = 5;
    static constexpr float WANDER_SPEED = 1.0f;
    static constexpr int FRONT = 0;
    static constexpr int BACK = 1;

    // Template data (id is MapGridObject's).
    engine::WeakRef<engine::GameObject> panelHarvest;
    engine::WeakRef<engine::GameObject> panelGrow;
    engine::WeakRef<engine::GameObject> panelHungry;
    engine::WeakRef<engine::GameObject> iconGem;
    engine::WeakRef<engine::GameObject> btnComplete;
    engine::WeakRef<engine::Text> textTimeHarvest;
    engine::WeakRef<engine::Text> textGemComplete;
    engine::WeakRef<engine::Text> textAnimalName;
    std::array<engine::WeakRef<AnimatorSkeletonController>, 2> anim; // front, back
    std::array<engine::WeakRef<engine::GameObject>, 2> animHolders;  // same order
    engine::AudioClipPtr touchClip;
    engine::AudioClipPtr harvestClip;
    engine::AudioClipPtr finishGemClip;

    // Run time. The saved record is found by (id, index) at each use: the island's list may grow.
    int index = 0;
    bool canHarvest = false;

    const std::string& ID() const { return id; }
    // The saved record and the sheet row; none when missing.
    AnimalState* animalState() const;
    const AnimalData* data() const;
    bool IsHungry() const;

    // Restores from the saved record (map loading).
    void Init(const AnimalState& state);

    // Overrides, in the family's order.
    void Init(engine::Vector2Int cell) override;
    void SubscribeObstacle() override {}
    void UnsubscribeObstacle() override {}
    void Handle(const Message& message) override;
    void UpdatePosition() override;
    void CreateGridObject() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnStartMoving() override;
    void OnClick() override;
    engine::Vector3 GetRenderPosition() override;

    void Feed();
    // The growing task, restarted at every restore and feeding (a running one stops first).
    engine::Routine Grow();
    void RestartGrow();
    // The paid skip of the growing time, and its end without payment.
    void OnClickComplete();
    void ForceComplete();
    // The wandering task, running while the animal exists.
    engine::Routine Wandering();
    void StartWandering();

    void Move(engine::Vector2Int posEnd, float speed, std::function<void()> onReachDestination);
    void ChangePose(engine::Vector3 direction);
    void EndMove();
    void PlayAnimation(const std::string& name);
    void PlaySound();

    // The cell the animal stands on now (its position is a cell's bottom vertex, as every map object's).
    engine::Vector2Int CellUnderAnimal() const;
    // The wander's targets, as offsets from the home cell in the order they are tried.
    static std::vector<engine::Vector2Int> WanderOffsets(int a, int b);

    void Update() override;

private:
    void ShowPanel(const engine::WeakRef<engine::GameObject>& panel, bool shown);
    void StopWalking();
    void JumpTo(engine::Vector2Int cell);
    void Bounce();
    void AfterFeeding();
    void RefreshGrowPanel(int left);
    void HideGrowPanelLater();
    void ShowFullStorageNotice();

    engine::RoutineHandle growing_;
    engine::RoutineHandle wandering_;
    bool listening_ = false;
};

} // namespace game
