// The authoring fixes of tile layers and sprite holders.
#include "SpriteReplaceUtil.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/SpriteRenderer.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace tools {

void SpriteReplaceUtil::OverrideTileMap() {
    auto* source = sourceTileMap.Get();
    auto* target = targetTileMap.Get();
    if (source == nullptr || target == nullptr) {
        engine::Log::Error("SpriteReplaceUtil: the source and the target tile layer must both be set");
        return;
    }
    source->CompressBounds();
    target->CompressBounds();
    for (const engine::Vector2Int cell : source->cellBounds().AllPositionsWithin()) {
        // Cells the source leaves empty are skipped, so the target keeps its own tile there; where
        // both layers have one, the source's tile replaces it.
        if (auto tile = source->GetTile(cell)) target->SetTile(cell, tile);
    }
    source->ClearAllTiles();
}

void SpriteReplaceUtil::RemoveDuplicate() {
    auto* holder = engine::GameObject::Create(DUPLICATES);
    // A copy: moving a child changes the list being walked.
    const std::vector<std::shared_ptr<engine::GameObject>> children = gameObject()->children();
    // Names met so far on a walk from the last child to the first. With children A, B, A the third
    // child enters first and stays, B stays, and the first A is moved.
    std::unordered_set<std::string> seen;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        engine::GameObject* child = it->get();
        // insert reports false in `second` when the name was already in the set, which marks this
        // child as an earlier namesake.
        if (!seen.insert(child->name()).second) child->SetParent(holder, true);
    }
}

void SpriteReplaceUtil::CheckNull() {
    auto* holder = engine::GameObject::Create(NULL_SPRITE);
    // The whole object changes parent, not just its renderer.
    for (auto* renderer : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        if (renderer->sprite == nullptr) renderer->gameObject()->SetParent(holder, true);
    }
}

} // namespace tools
