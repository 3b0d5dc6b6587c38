// The object pool: per-template lists of inactive copies, handed out and taken back.
#include "core/pool/ObjectPool.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FindObjectsOfType.h"

#include <algorithm>

namespace game {

namespace {
// Lends out copies of templates and takes them back, so that objects are reused instead of built
// anew. Free copies wait inactive in a list per template; Spawn takes one from the front, or
// builds one, and records it with its template and a serial number. Recycle uses that record to
// find the right list, appends the copy and switches it off. The static calls work through
// instance(), which finds or creates the pool object. References are weak, so copies destroyed
// elsewhere are weeded out on the way.
void Place(engine::GameObject* copy, engine::GameObject* parent, engine::Vector3 position, float rotationZ) {
    copy->SetParent(parent);
    auto& t = copy->transform();
    t.localPosition = position;
    t.localRotationZ = rotationZ;
    t.localScale = {1, 1, 1};
    copy->SetActive(true);
}

// Built inside one construction batch and switched off before the batch ends, so nothing of the copy
// wakes until it is activated.
engine::GameObject* InactiveCopy(const ObjectTemplate& prefab, engine::GameObject* parent) {
    engine::Engine& engine = engine::Engine::Current();
    engine::GameObject* copy = nullptr;
    engine.Construct([&] {
        // An unknown template gives null, which callers must test for.
        copy = engine.Instantiate(prefab.name, parent);
        if (copy) copy->SetActive(false);
    });
    return copy;
}
} // namespace

// Tries the remembered pool, then one present in the scene, then creates an object for it, so
// callers need no set-up.
ObjectPool& ObjectPool::instance() {
    if (ObjectPool* live = _instance.Get()) return *live;
    if (ObjectPool* found = engine::Engine::Current().FindObjectOfType<ObjectPool>()) {
        _instance = found;
        return *found;
    }
    auto* go = engine::GameObject::Create("ObjectPool");
    go->transform().localPosition = {};
    go->transform().localRotationZ = 0;
    go->transform().localScale = {1, 1, 1};
    auto* pool = go->AddComponent<ObjectPool>();
    // Set here as well as in Awake, so the reference holds whether or not Awake has run by now.
    _instance = pool;
    return *pool;
}

// The pool that wakes last becomes the current one.
void ObjectPool::Awake() {
    _instance = this;
    // Keeps the pool object, and the free copies parented to it, through a change of scene.
    engine::GameObject::DontDestroyOnLoad(gameObject());
    if (startupPoolMode == StartupPoolMode::OnWake) CreateStartupPools();
}

void ObjectPool::Start() {
    if (startupPoolMode == StartupPoolMode::OnFirstFrame) CreateStartupPools();
}

void ObjectPool::OnDestroy() {
    // A pool that has already been replaced must not clear the reference to its successor.
    if (_instance.Get() == this) _instance.Reset();
}

void ObjectPool::CreateStartupPools() {
    ObjectPool& pool = instance();
    if (pool.startupPoolsCreated_) return;
    // Set before the copies are built, so a call made meanwhile returns at once instead of filling
    // the pools twice.
    pool.startupPoolsCreated_ = true;
    // A copy of the entries, so a change to startupPools while objects are being built cannot
    // upset the loop.
    const auto entries = pool.startupPools;
    for (const auto& entry : entries)
        CreatePool(entry.prefab, entry.size);
}

engine::GameObject* ObjectPool::MakePooledCopy(const ObjectTemplate& prefab) {
    return InactiveCopy(prefab, gameObject());
}

void ObjectPool::CreatePool(const ObjectTemplate& prefab, int initialPoolSize) {
    if (prefab.empty()) return;
    ObjectPool& pool = instance();
    // An existing pool is left as it is: asking again with a larger size adds no copies.
    if (pool.pooledObjects_.count(prefab)) return;
    // Creates the entry even for size 0, and that is enough for Spawn to track this template's
    // copies.
    auto& list = pool.pooledObjects_[prefab];
    while (static_cast<int>(list.size()) < initialPoolSize) {
        engine::GameObject* copy = pool.MakePooledCopy(prefab);
        if (copy == nullptr)
            break; // an unknown template is logged by the engine; a loop here would never end
        list.emplace_back(copy);
    }
}

// The loop does not stop at a match, so the last of several entries with the same name wins. Only
// the start-up entries are searched; a pool made by CreatePool alone is not found by name.
std::optional<ObjectTemplate> ObjectPool::GetTemplateByName(const std::string& name) {
    std::optional<ObjectTemplate> found;
    for (const auto& entry : instance().startupPools) {
        if (entry.prefab.name == name) found = entry.prefab;
    }
    return found;
}

engine::GameObject* ObjectPool::Spawn(const ObjectTemplate& prefab, engine::GameObject* parent,
                                      engine::Vector3 position, float rotationZ) {
    ObjectPool& pool = instance();
    auto it = pool.pooledObjects_.find(prefab);
    // Without a pool the copy is built and placed but not recorded. IsSpawned then answers false,
    // and Recycle without a template destroys the copy instead of keeping it.
    if (it == pool.pooledObjects_.end()) {
        engine::GameObject* copy = InactiveCopy(prefab, parent);
        if (copy) Place(copy, parent, position, rotationZ);
        return copy;
    }
    engine::GameObject* copy = nullptr;
    auto& list = it->second;
    // Drops entries until a usable copy turns up. From [destroyed, marked for destruction, A, B]
    // it takes A and leaves [B].
    while (copy == nullptr && !list.empty()) {
        copy = list.front().Get();
        list.erase(list.begin());
        if (copy && copy->IsMarkedForDestroy()) copy = nullptr;
    }
    // An exhausted pool grows by building another copy, which joins the list when it is recycled.
    if (copy == nullptr) copy = InactiveCopy(prefab, parent);
    if (copy == nullptr) return nullptr;
    Place(copy, parent, position, rotationZ);
    // Assignment replaces an old record left under the same address. The rising number gives the
    // order of spawning, which the container itself is not relied on to keep.
    pool.spawnedObjects_[copy] = Spawned{copy, prefab, ++pool.nextOrder_};
    return copy;
}

engine::GameObject* ObjectPool::Spawn(const std::string& name, engine::GameObject* parent,
                                      engine::Vector3 position, float rotationZ) {
    std::optional<ObjectTemplate> prefab = GetTemplateByName(name);
    if (!prefab) {
        engine::Log::Info(name + " not in pool");
        return nullptr;
    }
    return Spawn(*prefab, parent, position, rotationZ);
}

// The pointer leads into spawnedObjects_ and is good only until that entry is erased.
const ObjectPool::Spawned* ObjectPool::FindSpawned(const engine::GameObject* copy) {
    auto it = spawnedObjects_.find(copy);
    if (it == spawnedObjects_.end()) return nullptr;
    // The key may be the address of a copy destroyed meanwhile that a new object now occupies.
    if (it->second.copy.Get() != copy) {
        spawnedObjects_.erase(it);
        return nullptr;
    }
    return &it->second;
}

void ObjectPool::DropDestroyedSpawned() {
    std::erase_if(spawnedObjects_, [](const auto& entry) { return entry.second.copy.Get() != entry.first; });
}

// Returns copies of the records, oldest spawn first, for one template or, with null, for all of
// them. Callers may therefore recycle while looping over the result.
std::vector<ObjectPool::Spawned> ObjectPool::SpawnedInOrder(const ObjectTemplate* prefab) {
    // Must come first, so that destroyed copies are not listed as spawned.
    DropDestroyedSpawned();
    std::vector<Spawned> list;
    for (const auto& [copy, spawned] : spawnedObjects_) {
        if (!prefab || spawned.prefab == *prefab) list.push_back(spawned);
    }
    std::sort(list.begin(), list.end(), [](const Spawned& a, const Spawned& b) { return a.order < b.order; });
    return list;
}

void ObjectPool::Recycle(engine::GameObject* copy) {
    if (copy == nullptr) return;
    ObjectPool& pool = instance();
    if (const Spawned* spawned = pool.FindSpawned(copy)) {
        // Copied out because the call below erases the record that spawned points to.
        const ObjectTemplate prefab = spawned->prefab;
        Recycle(copy, prefab);
    } else {
        // No record means there is no list to return it to, so the object is destroyed. This also
        // happens to a copy that was already recycled, if it comes through this overload again.
        engine::Object::Destroy(copy);
    }
}

void ObjectPool::Recycle(engine::GameObject* copy, const ObjectTemplate& prefab) {
    if (copy == nullptr) return;
    ObjectPool& pool = instance();
    // Creates the list if there is none, so recycling with a template also starts a pool for it.
    auto& list = pool.pooledObjects_[prefab];
    // A copy taken back twice is listed once: listed twice it would be handed out to two callers at once.
    if (std::none_of(list.begin(), list.end(), [copy](const auto& pooled) { return pooled.Get() == copy; }))
        list.emplace_back(copy);
    pool.spawnedObjects_.erase(copy);
    // Moved under the pool object, so the copy no longer depends on the life of its former parent.
    copy->SetParent(pool.gameObject());
    copy->SetActive(false);
}

void ObjectPool::RecycleAll(const ObjectTemplate& prefab) {
    // Loops over a separate list, since Recycle erases from spawnedObjects_ at each step.
    for (engine::GameObject* copy : GetSpawned(prefab))
        Recycle(copy, prefab);
}

void ObjectPool::RecycleAll() {
    // The copies join their lists in spawning order. One destroyed during the loop reads as null,
    // which Recycle ignores.
    for (const Spawned& spawned : instance().SpawnedInOrder(nullptr))
        Recycle(spawned.copy.Get(), spawned.prefab);
}

// Looking up may also erase a stale record, so this question can change the table.
bool ObjectPool::IsSpawned(const engine::GameObject* copy) {
    return copy && instance().FindSpawned(copy) != nullptr;
}

int ObjectPool::CountPooled(const ObjectTemplate& prefab) {
    ObjectPool& pool = instance();
    auto it = pool.pooledObjects_.find(prefab);
    if (it == pool.pooledObjects_.end()) return 0;
    // Counts live references only, so the answer can be smaller than the list's length.
    return static_cast<int>(
        std::count_if(it->second.begin(), it->second.end(), [](const auto& c) { return c.Get(); }));
}

int ObjectPool::CountSpawned(const ObjectTemplate& prefab) {
    return static_cast<int>(GetSpawned(prefab).size());
}

int ObjectPool::CountAllPooled() {
    int total = 0;
    for (const auto& [prefab, list] : instance().pooledObjects_)
        total += CountPooled(prefab);
    return total;
}

// With appendList the old content comes first, in the returned vector too: a list [X] and free
// copies A and B make both [X, A, B]. Without it the list is overwritten.
std::vector<engine::GameObject*>
ObjectPool::GetPooled(const ObjectTemplate& prefab, std::vector<engine::GameObject*>* list, bool appendList) {
    std::vector<engine::GameObject*> result;
    if (list && appendList) result = *list;
    ObjectPool& pool = instance();
    if (auto it = pool.pooledObjects_.find(prefab); it != pool.pooledObjects_.end()) {
        for (const auto& copy : it->second) {
            if (engine::GameObject* live = copy.Get()) result.push_back(live);
        }
    }
    // Written even when there is no pool, so without appendList the caller's list ends up empty.
    if (list) *list = result;
    return result;
}

std::vector<engine::GameObject*> ObjectPool::GetSpawned(const ObjectTemplate& prefab,
                                                        std::vector<engine::GameObject*>* list,
                                                        bool appendList) {
    std::vector<engine::GameObject*> result;
    if (list && appendList) result = *list;
    ObjectPool& pool = instance();
    // Follows the same list rules as GetPooled, but in spawning order and with destroyed copies
    // dropped first.
    for (const Spawned& spawned : pool.SpawnedInOrder(&prefab))
        result.push_back(spawned.copy.Get());
    if (list) *list = result;
    return result;
}

} // namespace game
