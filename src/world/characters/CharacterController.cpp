// The island's workers: the start-up pass, the look-ups and the ground tap.
#include "world/characters/CharacterController.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/input/TouchInputHelper.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperCharacter.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/MapState.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/Physics2D.h"
#include "ui/framework/Notify.h"
#include "world/camera/CameraController.h"
#include "world/characters/Character.h"
#include "world/grid/BuildingManager.h"
#include "world/grid/GridBuildSystem.h"
#include "world/map/MapManager.h"
#include "world/pathfinding/IsometricPathFinding.h"

#include <limits>

namespace game {

namespace {
// Decides which worker answers a job or a tap on the ground. OnRegistration hands every worker the
// shared cost query, so that the stock check in Character covers the commands of all of them, and
// hides those not yet available. A click released over open ground passes the filters in Update
// and reaches OnTapGround, which picks the nearest idle worker, asks it for a route and sends it
// off. The worker list holds weak references, so each pass skips entries that are gone.
bool OnFirstIsland() {
    const MapState* map = DataWrapperInfo::CurrentMap();
    return map != nullptr && map->id == 1;
}
} // namespace

void CharacterController::OnRegistration() {
    engine::WeakRef<CharacterController> self(this);
    for (const engine::WeakRef<Character>& entry : characters) {
        Character* character = entry.Get();
        if (character == nullptr) continue;
        // Set before the lock test, so a hidden worker already has it when unlocked later. The
        // weak reference covers a worker outliving the controller: the answer is then 0.
        character->getHarvestQueueCost = [self](const std::string& id) {
            const CharacterController* controller = self.Get();
            return controller != nullptr ? controller->GetAllHarvestQueueCost(id) : 0;
        };
        const bool locked = !DataWrapperCharacter::IsCharacterUnlocked(character->characterName);
        // Franklin stays hidden on the first island even when unlocked.
        if (locked || (character->characterName == CharacterName::Franklin && OnFirstIsland())) {
            character->gameObject()->SetActive(false);
            character->AddUnlockListener();
        }
    }
}

Character* CharacterController::GetCharacter(CharacterName characterName) const {
    Character* first = nullptr;
    for (const engine::WeakRef<Character>& entry : characters) {
        Character* character = entry.Get();
        if (character == nullptr) continue;
        if (first == nullptr) first = character;
        if (character->characterName == characterName &&
            DataWrapperCharacter::IsCharacterUnlocked(character->characterName))
            return character;
    }
    // The fallback is the first living entry, which may be locked or bear another name, so callers
    // must not assume a match. It is null only when no entry is alive.
    return first;
}

Character* CharacterController::GetNearestIdleCharacter(engine::Vector2Int cell) const {
    Character* nearest = nullptr;
    int32_t best = std::numeric_limits<int32_t>::max();
    for (const engine::WeakRef<Character>& entry : characters) {
        Character* character = entry.Get();
        if (character == nullptr || !DataWrapperCharacter::IsCharacterUnlocked(character->characterName) ||
            character->IsHarvesting())
            continue;
        // Compares distances between cells without searching a route, so the chosen worker may
        // still be unable to get there.
        const int32_t distance = IsometricPathFinding::GetDistance(character->CellPos(), cell);
        // The strict comparison lets the earlier entry win a tie. If every worker is locked or
        // harvesting, the result is null.
        if (distance < best) {
            best = distance;
            nearest = character;
        }
    }
    return nearest;
}

int32_t CharacterController::GetAllHarvestQueueCost(const std::string& id) const {
    int64_t total = 0;
    for (const engine::WeakRef<Character>& entry : characters)
        if (const Character* character = entry.Get()) total += character->GetHarvestQueueCost(id);
    // Each worker's part is already limited to int32, but their sum may not be, so it is added in
    // 64 bits and clamped again.
    return static_cast<int32_t>(
        std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::vector<Character*> CharacterController::GetUnlockCharacters() const {
    std::vector<Character*> unlocked;
    for (const engine::WeakRef<Character>& entry : characters)
        if (Character* character = entry.Get();
            character != nullptr && DataWrapperCharacter::IsCharacterUnlocked(character->characterName))
            unlocked.push_back(character);
    return unlocked;
}

void CharacterController::Update() {
    // The cheap input tests come first, so the overlap query and UI raycast run only on the frame
    // of a finished click.
    if (!engine::Input::GetMouseButtonUp(0) || !TouchInputHelper::IsClick()) return;
    if (const BuildingManager* building = BuildingManager::Instance(); building && building->IsMovingState())
        return;
    const CameraController* cameras = CameraController::Instance();
    const engine::Camera* camera = cameras != nullptr ? cameras->MainCamera() : nullptr;
    if (camera == nullptr) return;
    const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Input::mousePosition());
    // Trigger shapes (zone and music areas) lie over open ground; only what can be tapped takes the tap.
    engine::Physics2D::OverlapPointAll(world.XY(), hits, engine::QueryTriggers::Ignore);
    // A shape under the finger means the tap belongs to that object, not to the ground.
    if (!hits.empty()) return;
    if (TouchInputHelper* touch = TouchInputHelper::Instance(); touch && !touch->GetRaycastUIHit().empty())
        return;
    OnTapGround(world);
}

void CharacterController::OnTapGround(engine::Vector3 worldPoint) {
    // Depth is flattened to 0 for the cell look-up, and the point is kept because PlayTapEffect
    // spawns its effect there.
    worldTouchPos = {worldPoint.x, worldPoint.y, 0};
    const GridBuildSystem* grid = GridBuildSystem::Instance();
    MapManager* map = MapManager::Instance();
    if (grid == nullptr || map == nullptr) return;
    const engine::Vector2Int cell = grid->WorldToCell(worldTouchPos);
    // A locked zone gives only the notice and returns, without tap effect or sound.
    if (!map->IsZoneUnlock(cell)) {
        Notify::Post(GameUtils::GetTranslateText("Notis_cannotmove"));
        return;
    }
    Character* character = GetNearestIdleCharacter(cell);
    // With every worker busy the tap is dropped silently.
    if (character == nullptr) return;
    std::vector<engine::Vector2Int> path;
    if (character->CanMoveTo(cell, path)) {
        engine::WeakRef<Character> walker(character);
        // Neither mining nor forced to walk, so a route of more than 15 cells is run.
        character->Move(
            path,
            [walker] {
                if (Character* arrived = walker.Get()) arrived->EndMove();
            },
            false, false, PlayerAnimation::Walk, 0);
    } else {
        Notify::Post(GameUtils::GetTranslateText("Notis_cannotmove"));
    }
    // Reached after a failed route search too: the player then gets both the notice and the tap
    // effect.
    PlayTapEffect();
}

void CharacterController::PlayTapEffect() {
    if (!fxTap.empty()) {
        if (engine::GameObject* effect = ObjectPool::Spawn(fxTap, nullptr, worldTouchPos)) {
            const auto* particles = effect->GetComponentInChildren<engine::ParticleSystem>();
            // An effect without a particle system gets a delay of 0 and is recycled as soon as the
            // delayed call runs.
            const float duration = particles != nullptr ? static_cast<float>(particles->duration) : 0.0f;
            // The effect may be destroyed before the delay ends, so the callback checks before
            // recycling it.
            engine::WeakRef<engine::GameObject> spawned(effect);
            ManagerExtension::DelayInvoke(
                this,
                [spawned] {
                    if (engine::GameObject* copy = spawned.Get()) ObjectPool::Recycle(copy);
                },
                duration);
        }
    }
    if (auto* audio = ManagerContainer::FindManager<AudioManager>(); audio != nullptr && clickGroundClip)
        audio->PlayOneShot(clickGroundClip);
}

} // namespace game
