// One of the island's workers: it stands on a cell of the map, walks or runs along routes through the open
// zones, wanders near its place when idle, and carries out the harvest commands that map objects hand it,
// one after the other, in the order they came.
#pragma once

#include "core/container/IMessageHandle.h"
#include "data/records/CharacterName.h"
#include "data/records/saved/CountObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "world/characters/PlayerAnimation.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class AnimatorSkeletonController;

class Character : public engine::Component, public IMessageHandle {
public:
    // How far a character standing on a taken cell looks for a free one before a route is searched.
    static constexpr int FREE_CELL_RANGE = 10;
    // A mining route longer than this, or one started while more than MAX_QUEUED_TO_WALK commands wait,
    // ends at once at its last cell; a plain route longer than this is run unless the walk is forced.
    static constexpr std::size_t MAX_WALKED_CELLS = 15;
    static constexpr int MAX_QUEUED_TO_WALK = 2;
    // The countdown to the next wandering step is drawn from this range after every walk.
    static constexpr float WANDER_MIN = 4;
    static constexpr float WANDER_MAX = 6;
    // Seconds the figure's offset takes to reach its working place, or to come back to the centre.
    static constexpr float OFFSET_TO_WORK_TIME = 0.5f;
    static constexpr float OFFSET_TO_CENTRE_TIME = 0.7f;

    using IsCommandCompleted = std::function<bool()>;
    using GetHarvestQueueCostDelegate = std::function<int32_t(const std::string& id)>;

    // A job handed over by a map object: what it will cost when done, how to start it, how to tell it is
    // over. The object pays and completes it; the character only starts it.
    class MineralHarvestCommand {
    public:
        MineralHarvestCommand(CountObject cost_, IsCommandCompleted isCommandCompleted_,
                              std::function<void()> onActivate_)
            : cost(std::move(cost_))
            , onActivate(std::move(onActivate_))
            , isCommandCompleted(std::move(isCommandCompleted_)) {}

        CountObject cost;
        std::function<void()> onActivate;
        IsCommandCompleted isCommandCompleted;

        // A command that cannot say whether it is over counts as over: it would hold the queue for good.
        bool IsCompleted() const { return !isCommandCompleted || isCommandCompleted(); }
        MineralHarvestCommand& Activate();
    };

    // The arguments of the last walk, kept so that it can be resumed.
    struct MoveInformation {
        std::function<void()> onReachDestination;
        bool isMining = false;
        bool forceWalk = false;
    };

    // Scene data.
    CharacterName characterName = CharacterName::Karl;
    engine::WeakRef<AnimatorSkeletonController>
        anim;               // the drawn figure, a child; its offset is its local position
    float walkSpeed = 2.0f; // world units per second
    float runSpeed = 4.0f;
    engine::AudioClipPtr touchClip;
    // Whether the character sits down at the dining table's eating scene.
    bool canEat = true;

    float wanderTimer = 5;
    engine::Vector2Int TargetPos;
    MoveInformation MoveInfo;
    std::deque<MineralHarvestCommand> harvestCommands;
    std::optional<MineralHarvestCommand> activeCommand;
    // The amount of an item already committed to harvests; the character controller makes it the sum
    // over every worker. Unset, the character's own queue answers.
    GetHarvestQueueCostDelegate getHarvestQueueCost;

    // The build-grid cell under the character.
    engine::Vector2Int CellPos() const;
    // A command is waiting, or the active one is not over.
    bool IsHarvesting() const;
    int HarvestQueueCount() const { return static_cast<int>(harvestCommands.size()); }

    // Queues the command when the player holds enough of its cost item for every command committed
    // anywhere plus this one; nothing is paid here. Otherwise `onFailValidate` runs and the player is told
    // what is missing.
    void SubscribeHarvestCommand(const CountObject& cost, IsCommandCompleted isCommandCompleted,
                                 std::function<void()> onActivate, std::function<void()> onFailValidate = {});
    // This character's committed amount of the item: the active command while not over, and the queue.
    int32_t GetHarvestQueueCost(const std::string& id) const;

    // Whether a route to the cell exists through open zones, and the route (from the character, or from
    // the anchor of the target's zone when the two zones do not border), in `path`; empty when there is
    // none. A character standing on a taken cell first steps to the nearest free cell within 10.
    bool CanMoveTo(engine::Vector2Int cell, std::vector<engine::Vector2Int>& path);
    // True at the first cell of the list, in order, that the character can reach.
    bool CanMoveTo(const std::vector<engine::Vector2Int>& cells);
    // Walks to the cell when it is reachable, then `moveDone` and the idle loop; nothing otherwise.
    void MoveTo(engine::Vector2Int cellPosition, std::function<void()> moveDone);

    // Shows the figure, plays the animation from its start, and after `completeTime` seconds of game time
    // (at least one frame) calls `onComplete`.
    void PlayAnimation(PlayerAnimation animation, float completeTime, std::function<void()> onComplete);
    // Plays the animation unless it is the current one.
    void PlayLoopAnimation(PlayerAnimation animation);
    bool IsPlaying(PlayerAnimation animation) const;
    // The arrival of walks without a job: back to the idle loop.
    void EndMove();
    // Where the figure stands relative to the character while it works on an object at world x `targetX`.
    engine::Vector3 GetPos(PlayerAnimation playerAnimation, float targetX) const;
    // The player touched the idle character.
    void OnTouch();

    // The world position a character standing on the cell has.
    static engine::Vector3 CellWorld(engine::Vector2Int cell);

    // In slot order; the story characters replace them.
    virtual void AddUnlockListener() {}
    void Handle(const Message& message) override;
    virtual void SetPositionOnLoadMap(engine::Vector2Int cell);
    // One second's step of the wandering.
    virtual void Wandering();
    // Walks the route (at least one cell, as CanMoveTo answers it) and calls `onReachDestination` at its
    // end. `targetX` is the world x of the object to be worked on.
    virtual void Move(const std::vector<engine::Vector2Int>& path, std::function<void()> onReachDestination,
                      bool isMining, bool forceWalk, PlayerAnimation playerAnimation, float targetX);
    virtual void ChangePose(engine::Vector3 direction);

    void Start() override;
    void OnDestroy() override;

protected:
    // The figure's node; none when the character has no figure.
    engine::GameObject* Figure() const;
    void SetFigureVisible(bool visible);
    void SetFigureOffset(engine::Vector3 offset);
    void TweenFigureOffset(engine::Vector3 offset, float duration);
    void SetAnimatorFloat(const char* parameter, float value);
    // "DirectionY" for a direction: the sign of its vertical part.
    static float DirectionY(engine::Vector3 direction);
    void PutAt(engine::Vector2Int cell);

    // Shared by the walks of every kind of character.
    // When the route's end lies in a zone that does not border the character's, the route starts at that
    // zone's anchor: the character is put there.
    void JumpToAnchorIfZonesApart(engine::Vector2Int last);
    // The world positions of the route's cells, the first being where the character stands now.
    std::vector<engine::Vector3> Waypoints(const std::vector<engine::Vector2Int>& path) const;
    void StopWalk();
    // Ends the walk at once at its last way-point, facing along its last step.
    void ArriveAt(const std::vector<engine::Vector3>& waypoints, const std::function<void()>& onReach);
    // Walks the way-points at `speed`, turning at each, and calls `onReach` at the end.
    void WalkAlong(std::vector<engine::Vector3> waypoints, float speed, std::function<void()> onReach);

    static bool TutorialOrDialogRunning();
    static float DrawWanderTimer();

private:
    engine::Routine StartUp();
    engine::Routine CommandLoop();
    engine::Routine WanderLoop();
    engine::Routine TimedAnimation(PlayerAnimation animation, float completeTime,
                                   std::function<void()> onComplete);
    void StepCommands();
    // A work animation started through PlayAnimation has not called back yet.
    bool IsWorkPending() const;
    void ReportShortage(const std::string& id) const;

    std::vector<engine::RoutineHandle> timedAnimations_;
    bool subscribed_ = false;
};

} // namespace game
