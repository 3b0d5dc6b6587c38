// The island's workers: the start-up pass, the look-ups and the ground tap.
#include "world/characters/CharacterController.h"

#include "core/audio/AudioManager.h"
#include "core/clock/GameUtils.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "data/accessors/DataWrapperCharacter.h"
#include "data/accessors/DataWrapperInfo.h"
#include "data/records/saved/MapState.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "ui/framework/Notify.h"
#include "world/characters/Character.h"
#include "world/grid/GridBuildSystem.h"
#include "world/map/MapManager.h"
#include "world/pathfinding/IsometricPathFinding.h"

#include <limits>

namespace game {

namespace {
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
        character->getHarvestQueueCost = [self](const std::string& id) {
            const CharacterController* controller = self.Get();
            return controller != nullptr ? controller->GetAllHarvestQueueCost(id) : 0;
        };
        const bool locked = !DataWrapperCharacter::IsCharacterUnlocked(character->characterName);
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
        const int32_t distance = IsometricPathFinding::GetDistance(character->CellPos(), cell);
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

void CharacterController::OnTapGround(engine::Vector3 worldPoint) {
    worldTouchPos = {worldPoint.x, worldPoint.y, 0};
    const GridBuildSystem* grid = GridBuildSystem::Instance();
    MapManager* map = MapManager::Instance();
    if (grid == nullptr || map == nullptr) return;
    const engine::Vector2Int cell = grid->WorldToCell(worldTouchPos);
    if (!map->IsZoneUnlock(cell)) {
        Notify::Post(GameUtils::GetTranslateText("Notis_cannotmove"));
        return;
    }
    Character* character = GetNearestIdleCharacter(cell);
    if (character == nullptr) return;
    std::vector<engine::Vector2Int> path;
    if (character->CanMoveTo(cell, path)) {
        engine::WeakRef<Character> walker(character);
        character->Move(
            path,
            [walker] {
                if (Character* arrived = walker.Get()) arrived->EndMove();
            },
            false, false, PlayerAnimation::Walk, 0);
    } else {
        Notify::Post(GameUtils::GetTranslateText("Notis_cannotmove"));
    }
    PlayTapEffect();
}

void CharacterController::PlayTapEffect() {
    if (!fxTap.empty()) {
        if (engine::GameObject* effect = ObjectPool::Spawn(fxTap, nullptr, worldTouchPos)) {
            const auto* particles = effect->GetComponentInChildren<engine::ParticleSystem>();
            const float duration = particles != nullptr ? static_cast<float>(particles->duration) : 0.0f;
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
