// A small vector set: cells hold one or two objects, so a scan beats any hashing.
#include "world/grid/SceneObjectSet.h"

namespace game {

// Only addresses are compared and nothing is dereferenced, so a stale entry or an already freed
// object can be looked up.
std::ptrdiff_t SceneObjectSet::Find(const engine::GameObject* object) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].object == object) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

bool SceneObjectSet::Add(engine::GameObject* object) {
    if (object == nullptr) return false;
    const std::ptrdiff_t i = Find(object);
    if (i < 0) {
        entries_.push_back({object, object->weak_from_this()});
        return true;
    }
    // This tests whether the memory is gone, not whether the object is destroyed: one that is
    // destroyed but not yet freed is still the same object and counts as present.
    if (!entries_[i].alive.expired()) return false;
    entries_[i].alive = object->weak_from_this();
    return true;
}

// Liveness is not checked, so stale entries can be removed as well. Erasing shifts the later
// entries down and keeps their order.
bool SceneObjectSet::Remove(const engine::GameObject* object) {
    const std::ptrdiff_t i = object == nullptr ? -1 : Find(object);
    if (i < 0) return false;
    entries_.erase(entries_.begin() + i);
    return true;
}

bool SceneObjectSet::Contains(const engine::GameObject* object) const {
    const std::ptrdiff_t i = object == nullptr ? -1 : Find(object);
    // Find also matches stale entries, so Live has the final word.
    return i >= 0 && Live(entries_[i]) == object;
}

std::vector<engine::GameObject*> SceneObjectSet::Objects() const {
    std::vector<engine::GameObject*> objects;
    objects.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        if (engine::GameObject* object = Live(entry)) objects.push_back(object);
    }
    return objects;
}

// With 'a', names "ab" and "ac" give true; adding "b", an unnamed object or a destroyed one gives
// false.
bool SceneObjectSet::AllNamesBeginWith(char first) const {
    for (const Entry& entry : entries_) {
        const engine::GameObject* object = Live(entry);
        if (object == nullptr || object->name().empty() || object->name().front() != first) return false;
    }
    return true;
}

} // namespace game
