// Sort keys: the enclosing sorting groups decide first, as they draw their content as one piece.
#include "engine/world2d/SortKey.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/RenderWorld.h"
#include "engine/world2d/Renderer.h"
#include "engine/world2d/SortingGroup.h"
#include "engine/world2d/SortingLayers.h"

#include <algorithm>

namespace engine {

namespace {
// Builds the keys that order drawn pieces and touch shapes, and compares them. The functions that
// make a key let AddGroups lay down one level per enabled sorting group, then add the piece's own
// level, so path and along grow together and index i means the same level in both. InFront walks
// two keys level by level and falls back on nesting depth, z and instance id. Layer indices and
// axis positions are copied into the key, so a key made before a change of the layer table, the
// axis or a transform does not follow it.
void AddGroups(const GameObject& object, SortKey& key) {
    for (const GameObject* go = &object; go != nullptr; go = go->parent()) {
        const auto* group = go->GetComponent<SortingGroup>();
        if (group != nullptr && group->isActiveAndEnabled()) {
            key.path.emplace_back(SortingLayers::IndexOf(group->sortingLayerName), group->sortingOrder);
            key.along.push_back(SortKey::Along(go->transform().position()));
        }
    }
    // The walk went from the object upwards, while InFront compares the outermost level first.
    // Both lists are turned together, or a level's place on the axis would be matched with another
    // level's layer and order.
    std::reverse(key.path.begin(), key.path.end());
    std::reverse(key.along.begin(), key.along.end());
}
} // namespace

float SortKey::Along(const Vector3& position) {
    if (!Engine::HasCurrent()) return 0;
    const RenderWorld* world = Engine::Current().FindService<RenderWorld>();
    if (world == nullptr) return 0;
    const Vector3 axis = world->sortAxis;
    return position.x * axis.x + position.y * axis.y + position.z * axis.z;
}

SortKey SortKey::ForRenderer(const Renderer& renderer) {
    SortKey key;
    const GameObject& go = *renderer.gameObject();
    AddGroups(go, key);
    key.path.emplace_back(SortingLayers::IndexOf(renderer.sortingLayerName), renderer.sortingOrder);
    key.along.push_back(Along(renderer.transform().position()));
    key.z = renderer.transform().position().z;
    key.sequence = renderer.GetInstanceID();
    return key;
}

SortKey SortKey::ForObject(const GameObject& object) {
    SortKey key;
    AddGroups(object, key);
    const Renderer* renderer = object.GetComponent<Renderer>();
    if (renderer == nullptr) renderer = object.GetComponentInChildren<Renderer>();
    if (renderer != nullptr) {
        key.path.emplace_back(SortingLayers::IndexOf(renderer->sortingLayerName), renderer->sortingOrder);
        key.along.push_back(Along(renderer->transform().position()));
    } else {
        key.path.emplace_back(SortingLayers::IndexOf("Default"), 0);
        key.along.push_back(Along(object.transform().position()));
    }
    key.z = object.transform().position().z;
    key.sequence = object.GetInstanceID();
    return key;
}

SortKey SortKey::ForPiece(const GameObject& object, const std::string& sortingLayerName, int sortingOrder) {
    SortKey key;
    AddGroups(object, key);
    key.path.emplace_back(SortingLayers::IndexOf(sortingLayerName), sortingOrder);
    key.along.push_back(Along(object.transform().position()));
    key.z = object.transform().position().z;
    key.sequence = object.GetInstanceID();
    return key;
}

bool SortKey::InFront(const SortKey& a, const SortKey& b) {
    const std::size_t n = std::min(a.path.size(), b.path.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The layer decides before the order is looked at: (3, 0) is in front of (1, 50).
        if (a.path[i].first != b.path[i].first) return a.path[i].first > b.path[i].first;
        if (a.path[i].second != b.path[i].second) return a.path[i].second > b.path[i].second;
        const float alongA = i < a.along.size() ? a.along[i] : 0.0f;
        const float alongB = i < b.along.size() ? b.along[i] : 0.0f;
        if (alongA != alongB) return alongA < alongB;
    }
    // All shared levels tie here, and the deeper key wins: a renderer at (1, 5) inside a group at
    // (1, 0) is in front of an ungrouped one at (1, 0).
    if (a.path.size() != b.path.size()) return a.path.size() > b.path.size();
    if (a.z != b.z) return a.z < b.z;
    return a.sequence > b.sequence;
}

} // namespace engine
