// The worker: reachability, walks, the figure's headings and offsets, the harvest-command queue and its
// per-frame loop, the wandering and the placement when the island starts.
#include "world/characters/Character.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/pool/AnimatorSkeletonController.h"
#include "core/text/GameUtils.h"
#include "core/utils/Utils.h"
#include "data/accessors/player/DataWrapperCharacter.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/save/PlayerPrefController.h"
#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/Grid.h"
#include "ui/framework/Notify.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/IFlashSale.h"
#include "world/camera/CameraController.h"
#include "world/grid/GridBound.h"
#include "world/grid/GridBuildSystem.h"
#include "world/grid/GridObject.h"
#include "world/map/MapManager.h"
#include "world/pathfinding/IsometricPathFinding.h"
#include "world/progress/IDialogRequests.h"
#include "world/progress/ITutorialRequests.h"

#include <algorithm>

namespace game {

namespace {
// Carries out harvest commands one at a time and moves the worker around the map.
// SubscribeHarvestCommand checks the player's stock and queues; CommandLoop runs StepCommands each
// frame, which takes the front command into activeCommand, starts it and drops it once its own
// predicate says it is over. Walks go through Move with a route from CanMoveTo, and WanderLoop
// uses the same pair once a second while the queue is empty. The animation now playing doubles as
// state: Idle is what permits wandering, touching and restarting a command. Both loops start at
// the end of StartUp, so commands queued earlier wait until then.
constexpr const char* kEnergyDialog = "d_energy";
constexpr const char* kEnergyTutorial = "tt_energy";
constexpr const char* kFirstTutorial = "tt1_0";
constexpr const char* kHouse = "b_02";

MessageManager* Bus() {
    return ManagerContainer::FindManager<MessageManager>();
}

// The map camera over the point, its depth kept.
void CameraOver(engine::Vector3 point) {
    if (CameraController* camera = CameraController::Instance()) camera->MoveTo(point, 0);
}
} // namespace

Character::MineralHarvestCommand& Character::MineralHarvestCommand::Activate() {
    // A copy: the action may replace the command's own fields while it runs.
    if (const std::function<void()> action = onActivate) action();
    return *this;
}

engine::Vector3 Character::CellWorld(engine::Vector2Int cell) {
    const GridBuildSystem* grid = GridBuildSystem::Instance();
    // Without a grid the vertex is a default vector and the half height falls back to 0.25, so
    // callers still get a point. With a cell height of 0.5, a vertex at y 3 gives a standing point
    // at y 3.25.
    const engine::Vector3 vertex = grid != nullptr ? grid->CellToWorld(cell) : engine::Vector3{};
    // The middle of the cell's diamond: a point on its bottom vertex could round into the neighbour.
    const float halfHeight =
        grid != nullptr && grid->gridLayout ? grid->gridLayout.Get()->cellSize.y / 2 : 0.25f;
    return {vertex.x, vertex.y + halfHeight, vertex.z};
}

engine::Vector2Int Character::CellPos() const {
    const GridBuildSystem* grid = GridBuildSystem::Instance();
    // Read from the transform on each call and never cached, so the answer changes while a walk is
    // under way and after every PutAt.
    return grid != nullptr ? grid->WorldToCell(gameObject()->transform().position()) : engine::Vector2Int{};
}

void Character::PutAt(engine::Vector2Int cell) {
    gameObject()->transform().SetPosition(CellWorld(cell));
}

bool Character::IsHarvesting() const {
    return !harvestCommands.empty() || (activeCommand && !activeCommand->IsCompleted());
}

int32_t Character::GetHarvestQueueCost(const std::string& id) const {
    int64_t total = 0;
    // A finished active command is left out: its object has already paid, and counting it until
    // StepCommands drops it would charge the player twice.
    if (activeCommand && activeCommand->cost.id == id && !activeCommand->IsCompleted())
        total += activeCommand->cost.count;
    for (const MineralHarvestCommand& command : harvestCommands)
        if (command.cost.id == id) total += command.cost.count;
    // The sum is kept in 64 bits and clamped, so many large costs end at the int32 limit instead
    // of wrapping round to a negative amount.
    return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

void Character::SubscribeHarvestCommand(const CountObject& cost, IsCommandCompleted isCommandCompleted,
                                        std::function<void()> onActivate,
                                        std::function<void()> onFailValidate) {
    // The delegate, when set, answers for all workers; without it two workers could each promise
    // the same items.
    const int64_t committed =
        getHarvestQueueCost ? getHarvestQueueCost(cost.id) : GetHarvestQueueCost(cost.id);
    // Holding 10 with 7 committed, a cost of 3 is accepted (10 >= 10) and a cost of 4 is refused.
    // The 64-bit committed amount keeps the addition from overflowing.
    if (DataWrapperItem::GetItem(cost.id) >= committed + cost.count) {
        harvestCommands.emplace_back(cost, std::move(isCommandCompleted), std::move(onActivate));
        return;
    }
    if (onFailValidate) onFailValidate();
    ReportShortage(cost.id);
}

void Character::ReportShortage(const std::string& id) const {
    if (id != DataWrapperItem::ENERGY) {
        Notify::Post(GameUtils::GetTranslateText("Not enough item"));
        return;
    }
    Notify::Post(GameUtils::GetTranslateText("Not enough energy"));
    // The energy shortage also opens a dialog. The tutorial slot is looked up inside the callback,
    // when the dialog calls it, not when the shortage is reported.
    if (IDialogRequests* dialogs = IDialogRequests::Slot().Get()) {
        dialogs->ShowDialog(kEnergyDialog, [] {
            if (ITutorialRequests* tutorials = ITutorialRequests::Slot().Get())
                tutorials->ShowTutorial(kEnergyTutorial);
        });
    }
    // A player who has had both energy lessons may be offered the flash sale instead.
    if (IFlashSale* flashSale = Seam<IFlashSale>::Instance()) flashSale->CheckSpawn();
}

// Not a pure query: a worker on a taken cell is really moved by this call, even if no route is
// found afterwards. The path is cleared before the first return, so a refusal leaves it empty.
bool Character::CanMoveTo(engine::Vector2Int cell, std::vector<engine::Vector2Int>& path) {
    path.clear();
    MapManager* map = MapManager::Instance();
    IsometricPathFinding* paths = IsometricPathFinding::Instance();
    if (map == nullptr || paths == nullptr || !map->IsZoneUnlock(cell)) return false;
    engine::Vector2Int own = CellPos();
    if (!paths->IsTileMoveable(own)) {
        engine::Vector2Int free = own;
        // When nothing is free within the range, the worker's own cell is restored, and PutAt then
        // only centres it there.
        if (!paths->FindEmptyPosition(own, {1, 1}, FREE_CELL_RANGE, free)) free = own;
        PutAt(free);
        // Read again because the zone and anchor look-ups below must use the cell the worker was
        // just put on.
        own = CellPos();
    }
    const engine::Vector2Int ownAnchor = map->GetNearestAnchorPos(own);
    const engine::Vector2Int targetAnchor = map->GetNearestAnchorPos(cell);
    const bool bordering = map->AreZonesAdjancent(map->GetZone(own), map->GetZone(cell));
    // A target in a zone with another anchor that does not border the worker's is searched from
    // the target's anchor; otherwise the route starts under the worker. Only the start is chosen
    // here: the jump itself is made by JumpToAnchorIfZonesApart when Move runs.
    const engine::Vector2Int from = ownAnchor != targetAnchor && !bordering ? targetAnchor : own;
    // The target is passed first, but Move reads the returned list with its front as the start and
    // its back as the destination.
    path = paths->FindIsometricPath(cell, from);
    return !path.empty();
}

bool Character::CanMoveTo(const std::vector<engine::Vector2Int>& cells) {
    std::vector<engine::Vector2Int> path;
    // The route that succeeds is thrown away, so a caller that wants to walk must ask again with a
    // path. A route is searched per cell until one works, which makes a list of unreachable cells
    // the costly case.
    for (const engine::Vector2Int cell : cells)
        if (CanMoveTo(cell, path)) return true;
    return false;
}

void Character::MoveTo(engine::Vector2Int cellPosition, std::function<void()> moveDone) {
    std::vector<engine::Vector2Int> path;
    // An unreachable cell ends the call without running moveDone, so callers must not rely on it
    // as a completion signal.
    if (!CanMoveTo(cellPosition, path)) return;
    engine::WeakRef<Character> self(this);
    Move(
        path,
        [self, moveDone = std::move(moveDone)] {
            // The weak reference is resolved after moveDone, which may itself destroy the worker.
            // Idle comes last and so replaces any loop that moveDone started.
            if (moveDone) moveDone();
            if (Character* character = self.Get()) character->PlayLoopAnimation(PlayerAnimation::Idle);
        },
        false, true, PlayerAnimation::Walk, 0);
}

void Character::SetPositionOnLoadMap(engine::Vector2Int cell) {
    PutAt(cell);
}

// --- the figure ---

engine::GameObject* Character::Figure() const {
    AnimatorSkeletonController* figure = anim.Get();
    return figure != nullptr ? figure->gameObject() : nullptr;
}

void Character::SetFigureVisible(bool visible) {
    if (engine::GameObject* figure = Figure()) figure->SetActive(visible);
}

void Character::SetFigureOffset(engine::Vector3 offset) {
    if (engine::GameObject* figure = Figure()) {
        // A running offset tween would overwrite the new position on its next step, so it is
        // stopped first.
        engine::Tweens::Kill(engine::TweenTarget(figure->transform()));
        figure->transform().localPosition = offset;
    }
}

void Character::TweenFigureOffset(engine::Vector3 offset, float duration) {
    if (engine::GameObject* figure = Figure()) {
        // Only tweens on the figure's own transform are stopped; the walk is a tween on the
        // character's transform and goes on.
        engine::Tweens::Kill(engine::TweenTarget(figure->transform()));
        engine::Tweens::MoveLocal(figure->transform(), offset, duration).SetEase(engine::Ease::Linear);
    }
}

void Character::SetAnimatorFloat(const char* parameter, float value) {
    if (AnimatorSkeletonController* figure = anim.Get())
        if (engine::Animator* machine = figure->animator.Get()) machine->SetFloat(parameter, value);
}

void Character::PlayAnimation(PlayerAnimation animation, float completeTime,
                              std::function<void()> onComplete) {
    // An inactive character plays nothing, and onComplete is never called for that request.
    if (!gameObject()->activeInHierarchy()) return;
    // Finished handles are dropped at each new start, which keeps the list from growing through a
    // long session.
    std::erase_if(timedAnimations_, [](const engine::RoutineHandle& handle) { return !handle.IsRunning(); });
    // A new animation does not cancel the timers of earlier ones: each still calls its own
    // onComplete when its time is up.
    timedAnimations_.push_back(
        StartCoroutine(TimedAnimation(animation, completeTime, std::move(onComplete))));
}

// The parameters are taken by value because the coroutine lives on after PlayAnimation has
// returned.
engine::Routine Character::TimedAnimation(PlayerAnimation animation, float completeTime,
                                          std::function<void()> onComplete) {
    SetFigureVisible(true);
    if (AnimatorSkeletonController* figure = anim.Get())
        figure->PlayDuplicatableAnimation(AnimationName(animation));
    co_await engine::WaitSeconds{completeTime};
    if (onComplete) onComplete();
}

bool Character::IsWorkPending() const {
    // Counts every timer begun by PlayAnimation, including the zero-length ones of the touch and
    // the start-up idle, not just harvest work.
    return std::any_of(timedAnimations_.begin(), timedAnimations_.end(),
                       [](const engine::RoutineHandle& handle) { return handle.IsRunning(); });
}

void Character::PlayLoopAnimation(PlayerAnimation animation) {
    if (AnimatorSkeletonController* figure = anim.Get()) figure->PlayAnimation(AnimationName(animation));
}

bool Character::IsPlaying(PlayerAnimation animation) const {
    AnimatorSkeletonController* figure = anim.Get();
    // Without a figure this is false for every animation, so such a character neither wanders,
    // reacts to touch nor has its active command restarted.
    return figure != nullptr && figure->IsPlayingAnimation(AnimationName(animation));
}

void Character::EndMove() {
    PlayLoopAnimation(PlayerAnimation::Idle);
}

float Character::DirectionY(engine::Vector3 direction) {
    // The large factor turns nearly any slope into a full sign: 0.25 becomes 25000 and clamps to
    // 1, -0.1 gives -1, and 0 stays 0. The length of the step therefore has no effect on the pose.
    return std::clamp(direction.y * 100000.0f, -1.0f, 1.0f);
}

void Character::ChangePose(engine::Vector3 direction) {
    SetAnimatorFloat("DirectionY", DirectionY(direction));
    // The figure is mirrored only when heading right. A step of {0.5, 0.25} gives DirectionY 1 and
    // an x scale of -1; a purely vertical step keeps the unmirrored drawing.
    if (engine::GameObject* figure = Figure())
        figure->transform().localScale = {direction.x > 0 ? -1.0f : 1.0f, 1, 1};
}

engine::Vector3 Character::GetPos(PlayerAnimation playerAnimation, float targetX) const {
    // Measured from the cell where the walk will end, not from the present position, so TargetPos
    // must be set before this is called.
    const float dx = CellWorld(TargetPos).x - targetX;
    switch (playerAnimation) {
    case PlayerAnimation::Chop:
        // The figure is shifted away from the object, on the side where the worker stands: a
        // target cell at x 3 and an object at x 2 give dx 1 and an offset of +0.5. A dx of 0 takes
        // the left side.
        return dx > 0 ? engine::Vector3{0.5f, 0.1f, 0} : engine::Vector3{-0.5f, 0.5f, 0};
    case PlayerAnimation::Farm:
    case PlayerAnimation::Idle:
        return {0, 0.24f, 0};
    case PlayerAnimation::Dig:
        return {0, 0.5f, 0};
    default:
        return {0, 0, 0};
    }
}

void Character::OnTouch() {
    // Requiring Idle also makes further taps do nothing while the touch animation is still
    // playing.
    if (!harvestCommands.empty() || !IsPlaying(PlayerAnimation::Idle)) return;
    PlayAnimation(PlayerAnimation::Touch, 0, {});
    if (auto* audio = ManagerContainer::FindManager<AudioManager>(); audio != nullptr && touchClip)
        audio->PlayOneShot(touchClip);
}

void Character::Handle(const Message& message) {
    if (message.type != ZelMessageType::OnExitMovingState) return;
    // The mover is a placed object, a grid object of its own kind: a worker standing inside its area when
    // it is set down is put where the object stands.
    const auto* moved =
        dynamic_cast<const GridObject*>(message.Payload<ZelMessageType::OnExitMovingState>().mover);
    // The cast yields null for a mover that is not a GridObject, and the message is then ignored.
    if (moved == nullptr || !moved->area.Contains(CellPos())) return;
    gameObject()->transform().SetPosition(moved->transform().position());
}

// --- walking ---

float Character::DrawWanderTimer() {
    return engine::Random::Instance().Range(WANDER_MIN, WANDER_MAX);
}

void Character::JumpToAnchorIfZonesApart(engine::Vector2Int last) {
    MapManager* map = MapManager::Instance();
    // Nothing happens for bordering zones, where the worker covers the whole way on foot.
    if (map == nullptr || map->AreZonesAdjancent(map->GetZone(CellPos()), map->GetZone(last))) return;
    PutAt(map->GetNearestAnchorPos(last));
}

std::vector<engine::Vector3> Character::Waypoints(const std::vector<engine::Vector2Int>& path) const {
    std::vector<engine::Vector3> points;
    points.reserve(path.size());
    for (const engine::Vector2Int cell : path)
        points.push_back(CellWorld(cell));
    // The first cell's centre is replaced by the real position, so a walk begun between two cells,
    // for instance after another was cut short, does not snap back.
    if (!points.empty()) points.front() = gameObject()->transform().position();
    return points;
}

void Character::StopWalk() {
    engine::Tweens::Kill(engine::TweenTarget(gameObject()->transform()));
}

void Character::ArriveAt(const std::vector<engine::Vector3>& waypoints,
                         const std::function<void()>& onReach) {
    // The list must hold at least one point, as back() on an empty vector is undefined; Move
    // ensures it by returning early on an empty path.
    gameObject()->transform().SetPosition(waypoints.back());
    // A single point has no last step to face along, so the pose is left as it was.
    if (waypoints.size() >= 2) ChangePose(waypoints.back() - waypoints[waypoints.size() - 2]);
    if (onReach) onReach();
}

void Character::WalkAlong(std::vector<engine::Vector3> waypoints, float speed,
                          std::function<void()> onReach) {
    PlayLoopAnimation(PlayerAnimation::Walk);
    SetAnimatorFloat("Speed", speed);
    if (waypoints.size() >= 2) ChangePose(waypoints[1] - waypoints[0]);
    engine::WeakRef<Character> self(this);
    // The way-points are moved into the tween below, while the turn callback still needs them; the
    // shared copy lives as long as that callback.
    auto points = std::make_shared<const std::vector<engine::Vector3>>(waypoints);
    engine::Tweens::Path(gameObject()->transform(), std::move(waypoints), speed)
        .SetSpeedBased()
        .SetEase(engine::Ease::Linear)
        .OnWaypoint([self, points](int index) {
            Character* character = self.Get();
            // With four way-points the turns happen at 1 and 2: each faces the next point, and the
            // last one has none to face.
            const auto i = static_cast<std::size_t>(index);
            // The turn at the start was made when the walk began.
            if (character == nullptr || i == 0 || i + 1 >= points->size()) return;
            character->ChangePose((*points)[i + 1] - (*points)[i]);
        })
        .OnComplete([self, onReach = std::move(onReach)] {
            // If the worker is destroyed during the walk, onReach is dropped, so callbacks may
            // count on it being alive when they begin.
            if (self.Get() != nullptr && onReach) onReach();
        });
}

void Character::Move(const std::vector<engine::Vector2Int>& pathIn, std::function<void()> onReachDestination,
                     bool isMining, bool forceWalk, PlayerAnimation playerAnimation, float targetX) {
    // An empty route returns before anything changes: the current walk goes on and the callback is
    // not called.
    if (pathIn.empty()) return;
    // The path finder's shared list may be refilled by anything the walk calls.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the walk keeps its own copy, see above
    const std::vector<engine::Vector2Int> path = pathIn;
    // Must precede the GetPos calls below, which work out the figure's side from TargetPos.
    TargetPos = path.back();
    // The callback is copied here because the original is moved into WalkAlong at the end.
    MoveInfo = {onReachDestination, isMining, forceWalk};
    wanderTimer = DrawWanderTimer();
    // Must come before Waypoints, which takes the worker's current position as the first point; in
    // the other order the walk would start from the zone just left.
    JumpToAnchorIfZonesApart(path.back());
    std::vector<engine::Vector3> waypoints = Waypoints(path);
    // Stops the previous walk, which would otherwise go on pulling the same transform towards its
    // old end, even after an instant arrival.
    StopWalk();

    // The starting cell counts: a mining route of 15 cells is walked and one of 16 is skipped. A
    // short one is skipped too once three commands wait behind the active one.
    if (isMining && (path.size() > MAX_WALKED_CELLS || HarvestQueueCount() > MAX_QUEUED_TO_WALK)) {
        // An instant arrival leaves no time for a tween, so the offset is set directly. The
        // callback then runs before Move returns.
        SetFigureOffset(GetPos(playerAnimation, targetX));
        ArriveAt(waypoints, onReachDestination);
        return;
    }
    float speed = walkSpeed;
    if (isMining) {
        // Mining runs unless forced to walk, whatever the length. A plain route walks up to 15
        // cells and runs from 16, again unless forced.
        if (!forceWalk) speed = runSpeed;
        TweenFigureOffset(GetPos(playerAnimation, targetX), OFFSET_TO_WORK_TIME);
    } else {
        if (path.size() > MAX_WALKED_CELLS && !forceWalk) speed = runSpeed;
        TweenFigureOffset({0, 0, 0}, OFFSET_TO_CENTRE_TIME);
    }
    WalkAlong(std::move(waypoints), speed, std::move(onReachDestination));
}

// --- the routines ---

bool Character::TutorialOrDialogRunning() {
    const ITutorialRequests* tutorials = ITutorialRequests::Slot().Get();
    const IDialogRequests* dialogs = IDialogRequests::Slot().Get();
    // A service that is not there counts as not running, so its absence does not block wandering.
    return (tutorials != nullptr && tutorials->IsTutorialRunning()) ||
           (dialogs != nullptr && dialogs->IsDialogShowing());
}

void Character::Wandering() {
    if (!harvestCommands.empty() || !IsPlaying(PlayerAnimation::Idle) || TutorialOrDialogRunning()) return;
    // Counts only idle seconds, since the checks above return first. A draw of 4.5 falls below
    // zero on the fifth such tick. It stays negative until Move draws anew, so a search without
    // result is repeated the next second.
    wanderTimer -= 1;
    if (wanderTimer >= 0) return;
    MapManager* map = MapManager::Instance();
    if (map == nullptr) return;
    const engine::Vector2Int own = CellPos();
    const int zone = map->GetZone(own);
    // For a worker at (20, 20) the area starts at (15, 15) and measures 10 by 10. The candidates
    // are shuffled so that the first reachable one is a random choice.
    std::vector<engine::Vector2Int> ring = GridBound({own.x - 5, own.y - 5}, {10, 10}).AllPositionNextTo();
    Utils::Shuffle(ring);
    std::vector<engine::Vector2Int> path;
    for (const engine::Vector2Int cell : ring) {
        // Keeps the wanderer in its own zone, and spares a route search for cells outside it.
        if (map->GetZone(cell) != zone) continue;
        if (!CanMoveTo(cell, path)) continue;
        engine::WeakRef<Character> self(this);
        Move(
            path,
            [self] {
                if (Character* character = self.Get()) character->EndMove();
            },
            false, true, PlayerAnimation::Walk, 0);
        return;
    }
}

void Character::StepCommands() {
    if (activeCommand && activeCommand->IsCompleted()) {
        // The job is over: a work clip loops until told otherwise, so the worker stands idle again unless
        // it is on its way somewhere or the next command takes it.
        activeCommand.reset();
        if (harvestCommands.empty() && !IsPlaying(PlayerAnimation::Walk))
            PlayLoopAnimation(PlayerAnimation::Idle);
    }
    if (!activeCommand) {
        if (harvestCommands.empty()) return;
        // The command is moved out and popped before it is activated, so its action can queue
        // further commands without disturbing the one being started.
        activeCommand.emplace(std::move(harvestCommands.front()));
        harvestCommands.pop_front();
        activeCommand->Activate();
        // Leaves the restart test below to the next frame, giving the job time to change the
        // animation from Idle.
        return;
    }
    // A command whose walk was cut short, or whose job never started, is started again. One whose work
    // animation is still timing is not: a work clip shorter than its work time ends in "Idle", and
    // starting the job again there would complete the harvest twice.
    if (IsPlaying(PlayerAnimation::Idle) && !IsWorkPending()) activeCommand->Activate();
}

engine::Routine Character::CommandLoop() {
    co_await engine::NextFrame{};
    while (true) {
        StepCommands();
        co_await engine::NextFrame{};
    }
}

engine::Routine Character::WanderLoop() {
    while (true) {
        co_await engine::WaitSeconds{1};
        Wandering();
    }
}

void Character::Start() {
    // The placement may have to wait several frames for the house, hence a coroutine.
    StartCoroutine(StartUp());
}

engine::Routine Character::StartUp() {
    if (MessageManager* bus = Bus()) {
        bus->AddSubscriber(ZelMessageType::OnExitMovingState, this);
        subscribed_ = true;
    }
    // Idle must be playing before the loops start, as both Wandering and the restart in
    // StepCommands test for it.
    PlayAnimation(PlayerAnimation::Idle, 0, {});
    IsometricPathFinding* paths = IsometricPathFinding::Instance();
    if (PlayerPrefController::CurrentMap() == 1 &&
        DataWrapperTutorialDialog::HasTutorialPlayed(kFirstTutorial)) {
        // Past the first tutorial the workers gather by the house, spread along its row.
        SetFigureVisible(false);
        const GridObject* house = nullptr;
        // Looks again each frame until the house exists. The loops are started further down, so no
        // command is carried out during this wait.
        do {
            co_await engine::NextFrame{};
            MapManager* map = MapManager::Instance();
            house = map != nullptr ? map->GetBuildingGridObject(kHouse) : nullptr;
        } while (house == nullptr);
        const engine::Vector2Int cell = house->CurrentCellPos();
        const int count = DataWrapperCharacter::GetUnlockCharacterCount();
        // Spreads the workers over eight cells: with four unlocked, number 2 stands 2 * 8 / 4 = 4
        // cells along. Multiplying first keeps the integer division from rounding small numbers to
        // 0, and a count of 0 gives no step.
        const int step = count > 0 ? static_cast<int>(characterName) * 8 / count : 0;
        SetPositionOnLoadMap({cell.x + step, cell.y});
        SetFigureVisible(true);
    } else if (paths != nullptr && !paths->IsTileMoveable(CellPos())) {
        MapManager* map = MapManager::Instance();
        const engine::GameObject* anchor = map != nullptr && !map->pathFinderAnchors.empty()
                                               ? map->pathFinderAnchors.front().Get()
                                               : nullptr;
        if (const GridBuildSystem* grid = GridBuildSystem::Instance(); anchor != nullptr && grid != nullptr) {
            const int n = static_cast<int>(characterName);
            // Each worker searches from a different cell on the diagonal from the anchor, so they
            // do not all begin with the same one.
            const engine::Vector2Int near =
                grid->WorldToCell(anchor->transform().position()) + engine::Vector2Int{n, n};
            engine::Vector2Int free = near;
            // When no free cell is found, the worker stays where the scene placed it.
            if (paths->FindEmptyPosition(near, {1, 1}, FREE_CELL_RANGE, free)) PutAt(free);
        }
    }
    // Comes after the placement, because the camera needs the final position.
    if (characterName == CharacterName::Karl) CameraOver(gameObject()->transform().position());
    TargetPos = CellPos();
    wanderTimer = DrawWanderTimer();
    StartCoroutine(WanderLoop());
    StartCoroutine(CommandLoop());
}

void Character::OnDestroy() {
    // The flag limits removal to a subscription that was really made, and clearing it makes a
    // second call harmless.
    if (!subscribed_) return;
    if (MessageManager* bus = Bus()) bus->RemoveSubscriber(ZelMessageType::OnExitMovingState, this);
    subscribed_ = false;
}

} // namespace game
