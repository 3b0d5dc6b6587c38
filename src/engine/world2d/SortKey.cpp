// Sort keys: the enclosing sorting groups decide first, as they draw their content as one piece.
#include "engine/world2d/SortKey.h"

#include "engine/scene/GameObject.h"
#include "engine/world2d/Renderer.h"
#include "engine/world2d/SortingGroup.h"
#include "engine/world2d/SortingLayers.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<std::pair<int, int>> GroupPath(const GameObject& object) {
    std::vector<std::pair<int, int>> path;
    for (const GameObject* go = &object; go != nullptr; go = go->parent()) {
        const auto* group = go->GetComponent<SortingGroup>();
        if (group != nullptr && group->isActiveAndEnabled()) {
            path.emplace_back(SortingLayers::IndexOf(group->sortingLayerName), group->sortingOrder);
        }
    }
    std::reverse(path.begin(), path.end());
    return path;
}
} // namespace

SortKey SortKey::ForRenderer(const Renderer& renderer) {
    SortKey key;
    const GameObject& go = *renderer.gameObject();
    key.path = GroupPath(go);
    key.path.emplace_back(SortingLayers::IndexOf(renderer.sortingLayerName), renderer.sortingOrder);
    key.z = renderer.transform().position().z;
    key.sequence = renderer.GetInstanceID();
    return key;
}

SortKey SortKey::ForObject(const GameObject& object) {
    SortKey key;
    key.path = GroupPath(object);
    const Renderer* renderer = object.GetComponent<Renderer>();
    if (renderer == nullptr) renderer = object.GetComponentInChildren<Renderer>();
    if (renderer != nullptr) {
        key.path.emplace_back(SortingLayers::IndexOf(renderer->sortingLayerName), renderer->sortingOrder);
    } else {
        key.path.emplace_back(SortingLayers::IndexOf("Default"), 0);
    }
    key.z = object.transform().position().z;
    key.sequence = object.GetInstanceID();
    return key;
}

bool SortKey::InFront(const SortKey& a, const SortKey& b) {
    const std::size_t n = std::min(a.path.size(), b.path.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a.path[i].first != b.path[i].first) return a.path[i].first > b.path[i].first;
        if (a.path[i].second != b.path[i].second) return a.path[i].second > b.path[i].second;
    }
    if (a.path.size() != b.path.size()) return a.path.size() > b.path.size();
    if (a.z != b.z) return a.z < b.z;
    return a.sequence > b.sequence;
}

} // namespace engine
