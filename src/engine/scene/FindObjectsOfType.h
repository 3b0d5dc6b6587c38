// Engine::FindObjectsOfType and FindObjectOfType: kept apart from Engine.h because they walk the scene
// graph, which every file that only steps the engine or holds a service would otherwise compile.
#pragma once

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <vector>

namespace engine {

template <class T>
void Engine::CollectTree(const GameObject* go, std::vector<T*>& out, bool includeInactive) {
    go->CollectInChildren<T>(out, includeInactive);
}

template <class T> std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (Scene* scene : loadedScenes()) {
        for (const auto& root : scene->roots()) {
            if (root->IsMarkedForDestroy()) continue;
            CollectTree<T>(root.get(), found, includeInactive);
        }
    }
    return found;
}

template <class T> T* Engine::FindObjectOfType(bool includeInactive) const {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

} // namespace engine
