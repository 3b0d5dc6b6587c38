// The animals: feeding, growing, the harvest, the walks around the home cell and the two poses.
#include "objects/animals/Animal.h"

#include "core/audio/AudioManager.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/input/TouchInputHelper.h"
#include "core/text/GameUtils.h"
#include "core/utils/Utils.h"
#include "data/accessors/island/DataWrapperAnimal.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/AchievementState.h"
#include "data/records/saved/AnimalState.h"
#include "data/records/sheets/AnimalData.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigWrapperAnimal.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/Text.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/Grid.h"
#include "objects/MapObjectButton.h"
#include "objects/buildings/TimedCollect.h"
#include "ui/framework/ItemProp.h"
#include "ui/framework/Notify.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/IMissingItemsPanel.h"
#include "world/camera/CameraController.h"
#include "world/grid/BuildingManager.h"
#include "world/grid/GridBuildSystem.h"
#include "world/map/MapManager.h"
#include "world/pathfinding/IsometricPathFinding.h"

#include <algorithm>
#include <memory>

namespace game {

namespace {
// Runs one animal on the map: its tap, its growth and its walks. The saved record, found by id and
// index, holds the feeding time, and growth is worked out from that and the clock, so both keys
// must be set before Init. A tap feeds a hungry animal, shows the time left of a growing one or
// harvests a ready one. Feeding restarts Grow, which checks each second until it sets canHarvest.
// Wandering runs beside it and moves the transform by a tween around area.position, which a tap or
// a pick-up stops.
void Save() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

// Like the other helpers here, this quietly does nothing when its manager is not there.
void Send(const Message& message) {
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) bus->SendMessage(message);
}

void Play(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(clip);
}

bool AnyObjectMoving() {
    const BuildingManager* manager = BuildingManager::Instance();
    return manager != nullptr && manager->IsMovingState();
}

// harvestTime is in minutes, so 90 gives 5400 seconds. It is widened before the multiplication so
// that a large value cannot overflow an int.
int64_t GrowSeconds(const AnimalData& row) {
    return static_cast<int64_t>(row.harvestTime) * 60;
}
} // namespace

// ---- Records ---------------------------------------------------------------------------------------

AnimalState* Animal::animalState() const {
    return DataWrapperAnimal::GetAnimalState(id, index);
}

const AnimalData* Animal::data() const {
    return ConfigWrapperAnimal::GetAnimalData(id);
}

// A missing record counts as hungry, which sends the tap to Feed, where it is logged and refused.
bool Animal::IsHungry() const {
    const AnimalState* state = animalState();
    return state == nullptr || state->IsHungry();
}

// ---- Restoring, placing, moving -------------------------------------------------------------------

void Animal::Init(const AnimalState& state) {
    index = state.index;
    Init(state.position.ToVector2Int());
}

void Animal::Init(engine::Vector2Int cell) {
    GridObject::Init(cell);
    // This reads the cells of area, so it follows the base Init that places the object.
    DeactivateMineralsUnderNextFrame();
    if (data() == nullptr) engine::Log::Error("Animal " + id + ": no sheet row; it cannot be fed");
    // Readiness is not restored but found again: RestartGrow below compares the feeding time with
    // the clock and sets canHarvest if the time has passed.
    canHarvest = false;
    ShowPanel(panelGrow, false);
    ShowPanel(panelHarvest, false);
    ShowPanel(panelHungry, IsHungry());
    if (MapManager* map = MapManager::Instance()) map->SubscribeAnimal(this);
    // Catches an animal that stands on the map while its build count is still 0: it is counted and
    // announced once. CreateGridObject raises the count before it calls Init, so a newly placed
    // animal is not counted again here.
    if (AchievementState* built = DataWrapperQuest::GetAchievement(AchievementType::BuildHouse, id);
        built != nullptr && built->count <= 0) {
        ++built->count;
        Send(Message::Of<ZelMessageType::OnBuildHouse>({id, 1, this}));
        Save();
    }
    RestartGrow();
    StartWandering();
}

void Animal::CreateGridObject() {
    Play(touchClip);
    if (MapManager* map = MapManager::Instance()) map->SubscribeAnimal(this);
    const AnimalState* state = DataWrapperAnimal::CreateAnimal(id, area.position);
    if (state == nullptr) {
        engine::Log::Error("Animal " + id + ": no island to place it on");
        return;
    }
    // The index must be known before Init, whose panels and growth find the record by it; with a
    // stale one they would read another animal's record or none.
    index = state->index;
    if (AchievementState* built = DataWrapperQuest::GetAchievement(AchievementType::BuildHouse, id))
        ++built->count;
    Send(Message::Of<ZelMessageType::OnBuildHouse>({id, 1, this}));
    Init(area.position);
    Save();
}

void Animal::UpdatePosition() {
    DataWrapperAnimal::UpdateAnimalPosition(id, index, area.position);
    Save();
}

// Hides the panels while the animal is being handled. The listening_ flag keeps repeated
// activations from subscribing it twice.
void Animal::OnActivate() {
    // Unlike other movable objects, an animal does not settle when another object is picked up: it only
    // hears where moved objects were put down.
    if (!listening_) {
        if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
            bus->AddSubscriber(ZelMessageType::OnExitMovingState, this);
            listening_ = true;
        }
    }
    ShowPanel(panelGrow, false);
    ShowPanel(panelHarvest, false);
    ShowPanel(panelHungry, false);
    ShowPanel(animHolders[BACK], false);
}

void Animal::OnDeactivate() {
    if (!listening_) return;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->RemoveSubscriber(ZelMessageType::OnExitMovingState, this);
    listening_ = false;
}

// The walk must end before the jump, or its tween would go on setting the transform while the
// player moves the animal.
void Animal::OnStartMoving() {
    MoveableObject::OnStartMoving();
    StopWalking();
    JumpTo(OriginPos);
    PlayAnimation(IDLE);
}

void Animal::Handle(const Message& message) {
    MoveableObject::Handle(message);
    if (message.type != ZelMessageType::OnExitMovingState) return;
    const auto* moved =
        dynamic_cast<const GridObject*>(message.Payload<ZelMessageType::OnExitMovingState>().mover);
    // What counts is the cell the animal stands on at this moment, which may be far from its home
    // cell. If the moved object now covers it, the animal goes back home. A mover that is not a
    // grid object casts to null and is ignored.
    if (moved == nullptr || moved == this || !moved->area.Contains(CellUnderAnimal())) return;
    StopWalking();
    JumpTo(area.position);
    PlayAnimation(IDLE);
}

// Sorting follows the avatar rather than the root, so the small offset given to the avatar after a
// walk takes effect.
engine::Vector3 Animal::GetRenderPosition() {
    if (engine::GameObject* avatar = avatarHolder.Get()) return avatar->transform().position();
    return transform().position();
}

// ---- Tap, feeding, harvest ------------------------------------------------------------------------

void Animal::Bounce() {
    engine::GameObject* avatar = avatarHolder.Get();
    if (avatar == nullptr) return;
    engine::Transform& node = avatar->transform();
    // A quick second tap may come while the first bounce is still running. Ending that one and
    // going back to scale 1 keeps the bounces from piling up.
    engine::Tweens::Kill(node);
    node.SetLocalScale(1);
    auto sequence = engine::Tweens::NewSequence();
    sequence.Append(engine::Tweens::Scale(node, TAP_SCALE, TAP_SECONDS));
    sequence.Append(engine::Tweens::Scale(node, 1.0f, TAP_SECONDS));
    // The target is what lets the Kill above find this sequence on the next tap.
    sequence.SetTarget(node);
}

void Animal::OnClick() {
    // While any object is being moved, taps on animals are ignored.
    if (AnyObjectMoving()) return;
    Bounce();
    PlayAnimation(TOUCH);
    StopWalking();
    if (IsHungry()) {
        Feed();
        PlaySound();
        return;
    }
    if (!canHarvest) {
        PlaySound();
        if (engine::Text* name = textAnimalName.Get()) name->text = GameUtils::GetTranslateText("name_" + id);
        ShowPanel(panelGrow, true);
        HideGrowPanelLater();
        return;
    }
    // With storage at 50 of 50 the harvest is refused, and since canHarvest stays true the animal
    // can be tapped again once there is room.
    if (DataWrapperItem::InventoryCount() >= DataWrapperInfo::MaxInventory()) {
        PlaySound();
        ShowFullStorageNotice();
        return;
    }
    engine::WeakRef<Animal> self(this);
    // The panels change in a deferred call, which holds the animal weakly in case it is removed
    // first.
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (Animal* animal = self.Get()) {
                animal->ShowPanel(animal->panelHungry, true);
                animal->ShowPanel(animal->panelHarvest, false);
            }
        },
        0, true);
    // The item shown starts at the avatar, turned into overlay coordinates when there is a camera.
    // A missing sheet row skips only this display, not the harvest below.
    if (const AnimalData* row = data()) {
        engine::Vector3 from = GetRenderPosition();
        if (CameraController* camera = CameraController::Instance()) from = camera->WorldToOverlay(from);
        ItemProp::Spawn(row->reward.id, row->reward.count, engine::Vector2(from.x, from.y), true);
    }
    Play(harvestClip);
    // The whole reward goes in even past the cap: the check above only asks for some room.
    DataWrapperAnimal::HarvestAnimal(id, index);
    canHarvest = false;
    Save();
}

void Animal::ShowFullStorageNotice() {
    Notify::Post(GameUtils::GetTranslateText("Max storage"));
}

void Animal::HideGrowPanelLater() {
    engine::WeakRef<Animal> self(this);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (Animal* animal = self.Get()) animal->ShowPanel(animal->panelGrow, false);
        },
        NAME_SECONDS, true);
}

// Feeds from the inventory when there is enough, otherwise offers the missing items panel and
// feeds from its callback. Without a sheet row or record nothing is taken.
void Animal::Feed() {
    const AnimalData* row = data();
    if (row == nullptr || animalState() == nullptr) {
        engine::Log::Error("Animal " + id + " #" + std::to_string(index) +
                           ": no sheet row or saved record; not fed");
        return;
    }
    const CountObject feed = row->requirement;
    const int have = DataWrapperItem::GetItem(feed.id);
    if (have >= feed.count) {
        DataWrapperAnimal::FeedAnimal(id, index);
        PlayAnimation(EAT);
        AfterFeeding();
        if (id == QUICK_FIRST_FEED_ID) {
            const AchievementState* fed =
                DataWrapperQuest::GetAchievement(AchievementType::StartCrafting, id);
            AnimalState* state = animalState();
            // For the first feeding of this kind the stamp is moved back by the whole growing
            // time, so the animal is ready at once. With harvestTime 10, a stamp of 1000000
            // becomes 999400, and Grow sees 600 of 600 seconds passed. This has to come before
            // RestartGrow, which reads the stamp.
            if (fed != nullptr && fed->count <= 1 && state != nullptr)
                state->timeStampFeed = static_cast<int>(state->timeStampFeed - GrowSeconds(*row));
        }
        RestartGrow();
        Save();
        return;
    }
    IMissingItemsPanel* popup = Seam<IMissingItemsPanel>::Instance();
    if (popup == nullptr) return;
    engine::WeakRef<Animal> self(this);
    // Only the shortfall is asked for: a need of 5 with 2 in store lists 3.
    popup->Init({CountObject(feed.id, feed.count - have)},
                [self, feed] {
                    // The panel may outlive the animal, so the callback checks that it still
                    // exists before feeding it.
                    Animal* animal = self.Get();
                    if (animal == nullptr) return;
                    DataWrapperAnimal::FeedAnimal(animal->id, animal->index);
                    if (AchievementState* crafted =
                            DataWrapperQuest::GetAchievement(AchievementType::StartCrafting, feed.id))
                        crafted->count += feed.count;
                    Send(Message::Of<ZelMessageType::OnStartCrafting>({feed.id, feed.count}));
                    animal->PlayAnimation(EAT);
                    animal->AfterFeeding();
                    animal->RestartGrow();
                    Play(animal->finishGemClip);
                },
                {}, {});
}

// Hides the hungry panel in a deferred call, shared by both ways of feeding.
void Animal::AfterFeeding() {
    engine::WeakRef<Animal> self(this);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (Animal* animal = self.Get()) animal->ShowPanel(animal->panelHungry, false);
        },
        0, true);
}

// ---- Growing --------------------------------------------------------------------------------------

void Animal::RestartGrow() {
    // The old loop is stopped first, so that two never run side by side on one animal.
    StopCoroutine(growing_);
    growing_ = StartCoroutine(Grow());
}

engine::Routine Animal::Grow() {
    if (IsHungry()) co_return;
    canHarvest = false;
    ShowPanel(panelHarvest, false);
    const AnimalData* row = data();
    if (row == nullptr) co_return;
    const int64_t total = GrowSeconds(*row);
    while (true) {
        // The record is looked up again on every pass instead of being kept across the wait, as it
        // can change or vanish in between. If the animal has become hungry, the loop ends without
        // making it ready.
        const AnimalState* state = animalState();
        if (state == nullptr || state->IsHungry()) co_return;
        // Counting from the saved stamp lets growth go on while the game is closed. With a total
        // of 600 and 45 seconds passed, the panel shows 555.
        const int64_t elapsed = static_cast<int64_t>(TimeManager::UnixTimeNow()) - state->timeStampFeed;
        if (elapsed >= total) break;
        // The clamp is done in 64 bits, before the value is narrowed to int.
        RefreshGrowPanel(static_cast<int>(std::min<int64_t>(total - elapsed, INT32_MAX)));
        co_await engine::WaitSecondsRealtime{1};
    }
    canHarvest = true;
    ShowPanel(panelGrow, false);
    ShowPanel(panelHarvest, true);
}

void Animal::RefreshGrowPanel(int left) {
    if (engine::Text* time = textTimeHarvest.Get()) time->text = Utils::FormatTimeSecond(left);
    TimedCollect::Refresh(left, iconGem.Get(), textGemComplete.Get(), nullptr);
}

void Animal::OnClickComplete() {
    // Only a growing animal has a wait to end: a hungry one would otherwise become ready unfed.
    const AnimalState* state = animalState();
    const AnimalData* row = data();
    if (state == nullptr || row == nullptr || state->IsHungry() || canHarvest) return;
    const int32_t left =
        TimedCollect::TimeLeft(state->timeStampFeed, static_cast<int32_t>(GrowSeconds(*row)));
    const TimedCollect::SkipPayment payment = TimedCollect::PaySkip(left, "reduce_time_animal");
    // Too few gems leaves everything as it was. Only a real payment sends the message; the
    // remaining outcome completes the growth without one.
    if (payment == TimedCollect::SkipPayment::NotEnoughGems) return;
    if (payment == TimedCollect::SkipPayment::Paid) Send(Message::Of<ZelMessageType::OnFinishTime>({"feed"}));
    ForceComplete();
}

void Animal::ForceComplete() {
    StopCoroutine(growing_);
    // A stamp of 1 lies one second after the start of Unix time, so whenever Grow runs again,
    // after a reload for instance, it finds the full time passed and the animal stays ready.
    if (AnimalState* state = animalState()) state->timeStampFeed = 1;
    ShowPanel(panelHarvest, true);
    ShowPanel(panelGrow, false);
    ShowPanel(panelHungry, false);
    canHarvest = true;
    Save();
    Play(finishGemClip);
}

// ---- Wandering and walking ------------------------------------------------------------------------

void Animal::StartWandering() {
    StopCoroutine(wandering_);
    wandering_ = StartCoroutine(Wandering());
}

// Lists the offsets to try, starting at (a, b) and going up to the maximum, then those below both
// a and b, going down. With a maximum of 2 and a = b = 1 the order is (1,1), (1,2), (2,1), (2,2),
// (0,0). Pairs with just one part below its start, such as (0,2), are left out.
std::vector<engine::Vector2Int> Animal::WanderOffsets(int a, int b) {
    std::vector<engine::Vector2Int> offsets;
    for (int i = a; i <= WANDER_MAX_OFFSET; ++i)
        for (int j = b; j <= WANDER_MAX_OFFSET; ++j)
            offsets.emplace_back(i, j);
    for (int i = a - 1; i >= 0; --i)
        for (int j = b - 1; j >= 0; --j)
            offsets.emplace_back(i, j);
    return offsets;
}

engine::Routine Animal::Wandering() {
    engine::Random& random = engine::Random::Instance();
    while (true) {
        // The wait stands at the top so that each continue below still passes through it;
        // otherwise the loop would spin without giving control back.
        co_await engine::WaitSecondsRealtime{random.Range(WANDER_MIN_SECONDS, WANDER_MAX_SECONDS)};
        if (AnyObjectMoving()) continue;
        IsometricPathFinding* paths = IsometricPathFinding::Instance();
        if (paths == nullptr) continue;
        engine::Vector2Int start = CellUnderAnimal();
        // Something may have been placed where the animal stands. No path could start there, so it
        // is first put back on its origin cell.
        if (!paths->IsTileMoveable(start)) {
            start = OriginPos;
            JumpTo(OriginPos);
        }
        const int a = random.RangeInclusive(WANDER_MIN_OFFSET, WANDER_MAX_OFFSET);
        const int b = random.RangeInclusive(WANDER_MIN_OFFSET, WANDER_MAX_OFFSET);
        for (const engine::Vector2Int offset : WanderOffsets(a, b)) {
            const engine::Vector2Int target = area.position + offset;
            // Trying the path here keeps Move from posting its notice to the player about an
            // unreachable cell. The first reachable offset is taken; if there is none, the animal
            // stays until the next pass.
            if (paths->FindIsometricPath(target, start).empty()) continue;
            engine::WeakRef<Animal> self(this);
            Move(target, WANDER_SPEED, [self] {
                if (Animal* animal = self.Get()) animal->EndMove();
            });
            break;
        }
    }
}

engine::Vector2Int Animal::CellUnderAnimal() const {
    const GridBuildSystem* grid = GridBuildSystem::Instance();
    if (grid == nullptr) return area.position;
    // The position is a cell's bottom vertex, which four cells share: the cell is the one whose middle
    // lies half a cell above it.
    const engine::Grid* layout = grid->gridLayout.Get();
    // A cell 0.5 high gives 0.25, the same value that is used when there is no layout.
    const float half = layout != nullptr ? layout->cellSize.y / 2.0f : 0.25f;
    return grid->WorldToCell(transform().position() + engine::Vector3(0, half, 0));
}

// This does not end a walk by itself: a running tween would carry the animal off again, so callers
// that interrupt a walk use StopWalking first.
void Animal::JumpTo(engine::Vector2Int cell) {
    if (const GridBuildSystem* grid = GridBuildSystem::Instance())
        transform().SetPosition(grid->CellToWorld(cell));
}

// Kills what is targeted at the animal's own transform; Bounce targets the avatar's, so it plays
// on.
void Animal::StopWalking() {
    engine::Tweens::Kill(engine::TweenTarget(transform()));
}

void Animal::Move(engine::Vector2Int posEnd, float speed, std::function<void()> onReachDestination) {
    IsometricPathFinding* paths = IsometricPathFinding::Instance();
    const GridBuildSystem* grid = GridBuildSystem::Instance();
    if (paths == nullptr || grid == nullptr) return;
    // A copy: the path finder's shared list is refilled by the next search.
    const std::vector<engine::Vector2Int> path = paths->FindIsometricPath(posEnd, CellUnderAnimal());
    if (path.empty()) {
        Notify::Post(GameUtils::GetTranslateText("Notis_cannotmove"));
        return;
    }
    std::vector<engine::Vector3> waypoints;
    waypoints.reserve(path.size());
    for (const engine::Vector2Int cell : path)
        waypoints.push_back(grid->CellToWorld(cell));
    // The animal may be between two cells, so the walk starts from where it really is instead of
    // snapping to the first cell's point.
    waypoints.front() = transform().position();
    StopWalking();
    // The waypoints are moved into the tween below, so the callback needs this copy, made
    // beforehand, to work out directions.
    auto points = std::make_shared<const std::vector<engine::Vector3>>(waypoints);
    engine::WeakRef<Animal> self(this);
    engine::Tweens::Path(transform(), std::move(waypoints), speed)
        .SetSpeedBased()
        .SetEase(engine::Ease::Linear)
        .OnWaypoint([self, points](int reached) {
            Animal* animal = self.Get();
            const auto i = static_cast<std::size_t>(reached);
            // At point i the pose turns towards point i + 1. With 3 points, 0 and 1 each set a
            // pose, and 2, the last, has nothing ahead and leaves it unchanged.
            if (animal == nullptr || i + 1 >= points->size()) return;
            animal->ChangePose((*points)[i + 1] - (*points)[i]);
        })
        .OnComplete([self, onReach = std::move(onReachDestination)] {
            Animal* animal = self.Get();
            if (animal == nullptr) return;
            // The callback runs first; the avatar is then set a hair lower, which shifts its
            // render position too.
            if (onReach) onReach();
            if (engine::GameObject* avatar = animal->avatarHolder.Get())
                avatar->transform().localPosition = {0, -0.001f, 0};
        });
}

// Upward movement shows the back, level or downward movement the front. The two pictures are
// mirrored opposite ways: going left, the back gets x scale -1 but the front 1. A direction with x
// 0 is treated as going right.
void Animal::ChangePose(engine::Vector3 direction) {
    engine::GameObject* front = animHolders[FRONT].Get();
    engine::GameObject* back = animHolders[BACK].Get();
    auto faceX = [](engine::GameObject* holder, float x) {
        if (holder == nullptr) return;
        engine::Vector3 scale = holder->transform().localScale;
        scale.x = x;
        holder->transform().localScale = scale;
    };
    if (direction.y > 0) {
        if (front != nullptr) front->SetActive(false);
        if (back != nullptr) back->SetActive(true);
        faceX(back, direction.x < 0 ? -1.0f : 1.0f);
    } else {
        if (front != nullptr) front->SetActive(true);
        faceX(front, direction.x < 0 ? 1.0f : -1.0f);
        if (back != nullptr) back->SetActive(false);
    }
    PlayAnimation(WALK);
}

void Animal::EndMove() {
    PlayAnimation(IDLE);
}

// Walking plays on both skeletons and leaves the choice of the visible one to ChangePose. Other
// animations play on the front skeleton alone, so the front is shown and the back hidden first.
void Animal::PlayAnimation(const std::string& name) {
    if (name == WALK) {
        for (const auto& pose : anim)
            if (AnimatorSkeletonController* skeleton = pose.Get()) skeleton->PlayAnimation(WALK);
        return;
    }
    ShowPanel(animHolders[FRONT], true);
    ShowPanel(animHolders[BACK], false);
    if (AnimatorSkeletonController* skeleton = anim[FRONT].Get()) skeleton->PlayDuplicatableAnimation(name);
}

void Animal::PlaySound() {
    Play(touchClip);
}

// ---- Every frame ----------------------------------------------------------------------------------

void Animal::Update() {
    engine::GameObject* grow = panelGrow.Get();
    // Only the frame of a press matters, and only while the grow panel is open.
    if (grow == nullptr || !grow->activeSelf() || !engine::Input::GetMouseButtonDown(0)) return;
    // A press on the gem button keeps the panel for the button's tap, whether the button is an interface
    // element or a touchable part of the map.
    engine::GameObject* button = btnComplete.Get();
    if (button != nullptr) {
        if (const auto* touchable = button->GetComponent<MapObjectButton>();
            touchable && touchable->IsUnderPointer())
            return;
        if (TouchInputHelper* helper = TouchInputHelper::Instance())
            for (const engine::RaycastResult& hit : helper->GetRaycastUIHit())
                if (const engine::GameObject* object = hit.gameObject.Get();
                    object && object->IsChildOf(button))
                    return;
    }
    // A press anywhere else closes the panel; if it becomes a tap on this animal while it is still
    // growing, OnClick opens the panel again.
    grow->SetActive(false);
}

// Panels missing from a template are simply passed over, so callers need no checks of their own.
void Animal::ShowPanel(const engine::WeakRef<engine::GameObject>& panel, bool shown) {
    if (engine::GameObject* object = panel.Get()) object->SetActive(shown);
}

} // namespace game
