// The scene objects standing on one grid cell: a set by identity that never keeps an object alive.
#pragma once

#include "engine/scene/GameObject.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace game {

// Each object is held at most once; adding one that is present, or removing one that is absent, changes
// nothing. Entries hold weak handles: an object destroyed while still listed is never read again, yet its
// entry stays (and counts) until it is removed, as the grids count what was subscribed. Grid objects
// release their cells when they are destroyed (GridObject), so a stale entry only comes from an object
// that subscribed by hand and never unsubscribed. Objects are listed in the order they were added.
class SceneObjectSet {
public:
    // False when the object is none or already present. A stale entry at the same address (its object
    // freed, the memory reused) is taken over by the new object: true, and the size does not change.
    bool Add(engine::GameObject* object);
    // False when nothing was held at the object's address.
    bool Remove(const engine::GameObject* object);
    // The object is live and held.
    bool Contains(const engine::GameObject* object) const;
    void Clear() { entries_.clear(); }

    // Entries, destroyed objects that were never removed included.
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // The live objects, in the order they were added.
    std::vector<engine::GameObject*> Objects() const;
    // True when every entry is a live object whose name begins with `first` (true for an empty set). A
    // destroyed entry has no name to read and so does not qualify.
    bool AllNamesBeginWith(char first) const;

private:
    struct Entry {
        engine::GameObject* object; // read only while `alive` has not expired
        std::weak_ptr<engine::Object> alive;
    };
    // The entry's object when it is neither freed nor destroyed. Main thread only, so nothing can free it
    // between the check and the use, and no lock (an atomic count) is needed: the weighted search asks this
    // for every occupied cell it meets.
    static engine::GameObject* Live(const Entry& entry) {
        if (entry.alive.expired() || entry.object->IsDestroyed()) return nullptr;
        return entry.object;
    }
    // The index of the entry at the object's address, or -1.
    std::ptrdiff_t Find(const engine::GameObject* object) const;

    std::vector<Entry> entries_;
};

} // namespace game
