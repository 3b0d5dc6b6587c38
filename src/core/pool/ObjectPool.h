// Pools of inactive copies per template: short-lived objects are handed out and taken back instead of
// being created and destroyed each time.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

// A template is a builder registered with the engine under this name.
struct ObjectTemplate {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const ObjectTemplate&) const = default;
    auto operator<=>(const ObjectTemplate&) const = default;
};

enum class StartupPoolMode { OnWake = 0, OnFirstFrame = 1, CallManually = 2 };

struct StartupPool {
    int size = 0;
    ObjectTemplate prefab;
};

class ObjectPool : public engine::Component {
public:
    // Scene data.
    StartupPoolMode startupPoolMode = StartupPoolMode::OnWake;
    std::vector<StartupPool> startupPools;

    // The live pool: the one that woke last, else the first in the loaded scenes, else a new "ObjectPool".
    static ObjectPool& instance();

    static void CreateStartupPools();
    static void CreatePool(const ObjectTemplate& prefab, int initialPoolSize);
    // The template of the last declared entry with that name; pools made at run time are not searched.
    static std::optional<ObjectTemplate> GetTemplateByName(const std::string& name);

    // With a pool: a pooled copy (or a new one) recorded as handed out; without one: a new copy that a
    // later Recycle destroys. The copy is placed under `parent` at `position`, with scale 1, active.
    static engine::GameObject* Spawn(const ObjectTemplate& prefab, engine::GameObject* parent = nullptr,
                                     engine::Vector3 position = {}, float rotationZ = 0);
    // By the name of a declared entry; none (logged) when no declared entry has it.
    static engine::GameObject* Spawn(const std::string& name, engine::GameObject* parent = nullptr,
                                     engine::Vector3 position = {}, float rotationZ = 0);
    template <class T>
    static T* Spawn(const ObjectTemplate& prefab, engine::GameObject* parent = nullptr,
                    engine::Vector3 position = {}, float rotationZ = 0) {
        engine::GameObject* copy = Spawn(prefab, parent, position, rotationZ);
        return copy ? copy->GetComponent<T>() : nullptr;
    }

    // A handed-out copy goes back to its pool; anything else is destroyed.
    static void Recycle(engine::GameObject* copy);
    static void Recycle(engine::GameObject* copy, const ObjectTemplate& prefab);
    template <class T> static void Recycle(T* component) {
        if (component) Recycle(component->gameObject());
    }
    static void RecycleAll(const ObjectTemplate& prefab);
    static void RecycleAll();

    static bool IsSpawned(const engine::GameObject* copy);
    static int CountPooled(const ObjectTemplate& prefab);
    static int CountSpawned(const ObjectTemplate& prefab);
    static int CountAllPooled();
    static std::vector<engine::GameObject*> GetPooled(const ObjectTemplate& prefab,
                                                      std::vector<engine::GameObject*>* list = nullptr,
                                                      bool appendList = false);
    static std::vector<engine::GameObject*> GetSpawned(const ObjectTemplate& prefab,
                                                       std::vector<engine::GameObject*>* list = nullptr,
                                                       bool appendList = false);

    bool startupPoolsCreated() const { return startupPoolsCreated_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Spawned {
        engine::WeakRef<engine::GameObject> copy;
        ObjectTemplate prefab;
        uint64_t order = 0; // hand-out order: listings and recycle-all follow it
    };
    // A new copy under the pool's object, inactive from its creation so it wakes only when handed out.
    engine::GameObject* MakePooledCopy(const ObjectTemplate& prefab);
    // Forgets handed-out copies destroyed by someone else.
    void DropDestroyedSpawned();
    const Spawned* FindSpawned(const engine::GameObject* copy);
    std::vector<Spawned> SpawnedInOrder(const ObjectTemplate* prefab);

    static inline engine::WeakRef<ObjectPool> _instance;
    bool startupPoolsCreated_ = false;
    uint64_t nextOrder_ = 0;
    std::map<ObjectTemplate, std::vector<engine::WeakRef<engine::GameObject>>> pooledObjects_;
    std::unordered_map<const engine::GameObject*, Spawned> spawnedObjects_;
};

} // namespace game
