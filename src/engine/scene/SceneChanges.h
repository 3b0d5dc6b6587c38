// What changed in the scene since the systems that keep caches of it last looked: objects moved, and
// branches that changed shape.
// Per engine: the engine owns it (Engine::sceneChanges()) and it goes with the engine.
#pragma once

#include "engine/scene/EngineService.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class GameObject;

// Kinds of change, as bits of one byte.
struct SceneChange {
    // A transform's local values or its parent changed: the object and everything below it moved.
    static constexpr uint8_t kMoved = 1;
    // With kMoved: the scale was among what changed (layouts that size children by their scale).
    static constexpr uint8_t kScaled = 2;
    // The branch changed shape: the object was created, re-parented, re-ordered among its siblings,
    // shown or hidden; one of its components was added, enabled, disabled or removed; a child of it was
    // destroyed.
    static constexpr uint8_t kStructure = 4;
    // With kMoved, set at delivery: an object above it was noted moved in the same delivery, so a cache
    // that marks a moved object's whole branch has marked this one with it.
    static constexpr uint8_t kMovedAbove = 8;
};

// An object is noted once however often it changes, with the union of its kinds. Notes reach every
// listener together: when a system asks for them (before it reads its caches, so what it answers is
// exact) and at the end of every frame, so the list never holds more than one frame's changes. A
// destroyed object leaves the list; the listeners hear of its going through the structure note of its
// parent and through their own components' OnDisable.
class SceneChanges {
public:
    using Listener = std::function<void(GameObject& object, uint8_t kinds)>;

    SceneChanges() = default;
    ~SceneChanges();
    SceneChanges(const SceneChanges&) = delete;
    SceneChanges& operator=(const SceneChanges&) = delete;

    HookId Listen(Listener listener);
    void Unlisten(HookId id);

    void Note(GameObject& object, uint8_t kinds);
    void Forget(GameObject& object);
    // Hands every noted object to every listener, in the order first noted, and empties the list. Notes
    // made by a listener wait for the next delivery.
    void Deliver();
    bool empty() const { return pending_ == 0; }

private:
    struct Subscriber {
        HookId id;
        Listener fn;
    };
    std::vector<GameObject*> noted_; // a forgotten object leaves a hole
    std::vector<std::pair<GameObject*, uint8_t>> due_;
    std::size_t pending_ = 0;
    std::vector<Subscriber> listeners_;
    std::vector<Subscriber> joining_;
    HookId lastId_ = 0;
    bool delivering_ = false;
};

} // namespace engine
