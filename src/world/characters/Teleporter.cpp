// The jump between the two ends of a pair.
#include "world/characters/Teleporter.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/world2d/Collider2D.h"
#include "engine/world2d/Rigidbody2D.h"
#include "world/characters/Character.h"
#include "world/grid/GridBuildSystem.h"
#include "world/map/MapManager.h"

#include <vector>

namespace game {

namespace {
// Puts a worker that enters the trigger down at this end's anchor and resumes its interrupted walk
// from there. OnTriggerEnter2D finds the Character behind the shape and hands it to Teleport,
// which compares zones, moves the transform and asks for a new route to the unchanged TargetPos.
// CellOf gives an anchor's grid cell, or a default cell without a grid.
engine::Vector2Int CellOf(const engine::GameObject* point) {
    const GridBuildSystem* grid = GridBuildSystem::Instance();
    return grid != nullptr ? grid->WorldToCell(point->transform().position()) : engine::Vector2Int{};
}
} // namespace

void Teleporter::Teleport(Character* character) {
    if (character == nullptr) return;
    const Teleporter* other = otherSide.Get();
    const engine::GameObject* otherAnchor = other != nullptr ? other->anchor.Get() : nullptr;
    const engine::GameObject* ownAnchor = anchor.Get();
    const MapManager* map = MapManager::Instance();
    if (otherAnchor == nullptr || ownAnchor == nullptr || map == nullptr) return;
    if (map->GetZone(CellOf(otherAnchor)) != map->GetZone(character->TargetPos)) return;

    // The running tween has to end before the jump, or it would keep pulling the worker along the
    // old route.
    engine::Tweens::Kill(engine::TweenTarget(character->transform()));
    character->transform().SetPosition(Character::CellWorld(CellOf(ownAnchor)));
    std::vector<engine::Vector2Int> path;
    if (!character->CanMoveTo(character->TargetPos, path)) return;
    // Taken as a copy, so that the arguments stay valid if Move records new walk settings.
    const Character::MoveInformation info = character->MoveInfo;
    character->Move(path, info.onReachDestination, info.isMining, info.forceWalk, PlayerAnimation::Walk, 0);
}

void Teleporter::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other == nullptr) return;
    Character* character = other->gameObject()->GetComponentInParent<Character>();
    if (character == nullptr) {
        if (const auto* body = other->attachedRigidbody())
            character = body->gameObject()->GetComponentInParent<Character>();
    }
    Teleport(character);
}

} // namespace game
