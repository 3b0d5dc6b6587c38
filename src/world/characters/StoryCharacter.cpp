// The story characters: their unlock on the first island, their appearance, wandering and walks.
#include "world/characters/StoryCharacter.h"

#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/input/TouchInputHelper.h"
#include "core/utils/Utils.h"
#include "data/accessors/player/DataWrapperCharacter.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/MapState.h"
#include "data/save/DataController.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/Camera.h"
#include "world/camera/CameraController.h"
#include "world/characters/CharacterController.h"
#include "world/grid/GridBound.h"
#include "world/grid/GridBuildSystem.h"
#include "world/map/MapManager.h"
#include "world/progress/IDialogRequests.h"

#include <algorithm>

namespace game {

namespace {
// On the first island AddUnlockListener either starts the appearance at once or subscribes to
// quest completions, and Handle starts it when ReadyToAppear holds. Both go through
// UnlockCharacter, which shows the object and runs SpawnGrayson to place it, record the unlock,
// open the dialog, save and move the camera. Wandering picks a random reachable cell and passes
// the route to Move, which draws the next wander time. The flag listening_ is true only between
// subscribing and StopListening.
constexpr const char* kHouse = "b_02";

bool OnFirstIsland() {
    const MapState* map = DataWrapperInfo::CurrentMap();
    return map != nullptr && map->id == 1;
}

MessageManager* Bus() {
    return ManagerContainer::FindManager<MessageManager>();
}

// The camera closes in on the character, and the map ignores touches meanwhile.
void CloseUpOn(engine::GameObject* character) {
    if (CameraController* camera = CameraController::Instance()) {
        camera->Zoom(StoryCharacter::APPEARANCE_ZOOM, StoryCharacter::APPEARANCE_TIME);
        camera->MoveTo(character, {0, 1, 0}, StoryCharacter::APPEARANCE_TIME);
    }
    TouchInputHelper* touch = TouchInputHelper::Instance();
    if (touch == nullptr) return;
    touch->SubscribeTouchBlocker(character);
    // Held weakly because the character may be destroyed during the 2 seconds; the touch helper is
    // looked up again in the callback for the same reason.
    engine::WeakRef<engine::GameObject> blocker(character);
    ManagerExtension::DelayInvoke(
        character,
        [blocker] {
            if (TouchInputHelper* helper = TouchInputHelper::Instance())
                helper->UnsubscribeTouchBlocker(blocker.Get());
        },
        StoryCharacter::APPEARANCE_TIME);
}
} // namespace

bool StoryCharacter::ReadyToAppear() {
    // The level test is strict: at level 6 the character stays hidden even with the quest done, at
    // level 7 it may appear.
    return DataWrapperInfo::Level() > UNLOCK_ABOVE_LEVEL && DataWrapperQuest::IsQuestCompleted(UNLOCK_QUEST);
}

void StoryCharacter::OnEnable() {
    originPos = gameObject()->transform().position();
}

void StoryCharacter::AddUnlockListener() {
    if (!OnFirstIsland()) return;
    // The quest may have been completed in an earlier session, and then no message would announce
    // it, so the saved state is tested before subscribing.
    if (ReadyToAppear()) {
        UnlockCharacter();
        return;
    }
    MessageManager* bus = Bus();
    if (bus == nullptr) return;
    bus->AddSubscriber(ZelMessageType::OnCompleteQuest, this);
    listening_ = true;
    if (MapManager* map = MapManager::Instance()) {
        engine::WeakRef<StoryCharacter> self(this);
        // The map's teardown ends the subscription as well as OnDestroy. The weak reference covers
        // a character that is gone by then.
        map->SubscribeOnDestroy([self] {
            if (StoryCharacter* character = self.Get()) character->StopListening();
        });
    }
}

void StoryCharacter::StopListening() {
    // Teardown, OnDestroy and Handle can each get here, so the flag makes a second call do
    // nothing.
    if (!listening_) return;
    listening_ = false;
    if (MessageManager* bus = Bus()) bus->RemoveSubscriber(ZelMessageType::OnCompleteQuest, this);
}

void StoryCharacter::OnDestroy() {
    StopListening();
    Character::OnDestroy();
}

void StoryCharacter::Handle(const Message& message) {
    Character::Handle(message);
    // Any completed quest prompts the test, not only UNLOCK_QUEST, because the level may be
    // reached after that quest was done.
    if (message.type != ZelMessageType::OnCompleteQuest || !listening_ || !ReadyToAppear()) return;
    // Unsubscribing comes first so that another quest completion cannot start a second appearance.
    StopListening();
    UnlockCharacter();
}

void StoryCharacter::UnlockCharacter() {
    gameObject()->SetActive(true);
    StartCoroutine(SpawnGrayson());
}

engine::Routine StoryCharacter::SpawnGrayson() {
    // This is a single wait, not a loop: after one second the appearance goes on even if the house
    // is still absent.
    if (MapManager* map = MapManager::Instance(); map == nullptr || map->GetBuildingById(kHouse) == nullptr)
        co_await engine::WaitSecondsRealtime{1};
    // GetCharacter falls back to the first listed character when Karl's name is locked, so the
    // place may be beside another worker. With that worker at (3, 2, 0) the character stands at
    // (4, 3, 0).
    if (const CharacterController* controller = CharacterController::Instance())
        if (const Character* karl = controller->GetCharacter(CharacterName::Karl))
            gameObject()->transform().SetPosition(karl->gameObject()->transform().position() +
                                                  engine::Vector3{1, 1, 0});
    DataWrapperCharacter::UnlockCharacter(static_cast<int>(CharacterName::Franklin));
    if (IDialogRequests* dialogs = IDialogRequests::Slot().Get()) {
        engine::WeakRef<StoryCharacter> self(this);
        dialogs->ShowClaimedDialog(APPEARANCE_DIALOG, [self] {
            if (StoryCharacter* character = self.Get()) character->gameObject()->SetActive(false);
        });
    }
    // Saving comes after the unlock so that the unlock is included, and it does not wait for the
    // dialog's callback.
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
    CloseUpOn(gameObject());
}

void StoryCharacter::SetPositionOnLoadMap(engine::Vector2Int) {}

void StoryCharacter::Wandering() {
    if (!IsPlaying(PlayerAnimation::Idle) || TutorialOrDialogRunning()) return;
    // The timer counts calls made while idle, not seconds. From 3, three calls bring it to 2, 1
    // and 0 and return; the fourth reaches -1 and looks for a walk.
    wanderTimer -= 1;
    if (wanderTimer >= 0) return;
    const GridBuildSystem* grid = GridBuildSystem::Instance();
    const CharacterController* controller = CharacterController::Instance();
    if (grid == nullptr) return;
    engine::Vector2Int centre = CellPos();
    if (OnFirstIsland()) {
        centre = grid->WorldToCell(originPos);
    } else if (controller != nullptr) {
        std::vector<Character*> others = controller->GetUnlockCharacters();
        std::erase(others, static_cast<Character*>(this));
        const int n = static_cast<int>(others.size());
        // The upper bound n is a valid draw and means staying around the character's own cell.
        // With three others, 0 to 2 pick one of them and 3 keeps the own cell; with none, the draw
        // is always 0 and the own cell stays.
        const int k = engine::Random::Instance().RangeInclusive(0, n);
        if (k < n) centre = others[static_cast<std::size_t>(k)]->CellPos();
    }
    std::vector<engine::Vector2Int> square =
        GridBound({centre.x - 5, centre.y - 5}, {10, 10}).AllPositionsWithin();
    // Shuffling makes the first cell that CanMoveTo accepts a random one. If none is accepted, the
    // timer stays below zero and the next idle call searches again.
    Utils::Shuffle(square);
    std::vector<engine::Vector2Int> path;
    for (const engine::Vector2Int cell : square) {
        if (!CanMoveTo(cell, path)) continue;
        engine::WeakRef<StoryCharacter> self(this);
        Move(
            path,
            [self] {
                if (StoryCharacter* character = self.Get()) character->EndMove();
            },
            false, true, PlayerAnimation::Walk, 0);
        return;
    }
}

void StoryCharacter::Move(const std::vector<engine::Vector2Int>& pathIn,
                          std::function<void()> onReachDestination, bool, bool, PlayerAnimation, float) {
    // These early returns neither call onReachDestination nor draw a new timer. The empty test
    // also protects path.back() below.
    if (OnFirstIsland() || pathIn.empty()) return;
    // The path finder's shared list may be refilled by anything the walk calls (as in Character::Move).
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the walk keeps its own copy, see above
    const std::vector<engine::Vector2Int> path = pathIn;
    wanderTimer = DrawWanderTimer();
    JumpToAnchorIfZonesApart(path.back());
    std::vector<engine::Vector3> waypoints = Waypoints(path);
    StopWalk();
    // A route of 30 cells is still walked, one of 31 arrives at once. StopWalk has already run, so
    // either branch replaces the walk in progress.
    if (path.size() > MAX_WALKED_CELLS) {
        SetFigureOffset({0, 0.24f, 0});
        ArriveAt(waypoints, onReachDestination);
        return;
    }
    WalkAlong(std::move(waypoints), walkSpeed, std::move(onReachDestination));
}

} // namespace game
