// What the map manager keeps of a map object registered under its kind.
#pragma once

#include "engine/scene/WeakRef.h"
#include "world/grid/GridObject.h"

#include <cstddef>
#include <string>

namespace game {

// The kind's own pointer, handed back to the registries' callers; a weak handle of its grid face, so a
// destroyed object reads as absent; and where its design id is read. The kinds stand above the world, so the
// handle is made where the kind is known: at the registration call, from the kind's pointer.
template <class T> class RegisteredObject {
public:
    RegisteredObject() = default;
    RegisteredObject(std::nullptr_t) {} // NOLINT: converts like a pointer
    template <class Kind>
    RegisteredObject(Kind* object) // NOLINT: converts like a pointer
        : object_(object)
        , grid_(object)
        , id_(object != nullptr ? &object->id : nullptr) {}

    // The object while it lives; none once it has been destroyed.
    T* Get() const { return grid_.Get() != nullptr ? object_ : nullptr; }
    GridObject* GetGridObject() const { return grid_.Get(); }
    // The pointer it was made from, live or not: what a registration compares.
    T* Pointer() const { return object_; }
    bool IsSet() const { return object_ != nullptr; }
    // The design id; only for a set handle whose object is still in memory (live, or at its registration).
    const std::string& id() const { return *id_; }

private:
    T* object_ = nullptr;
    engine::WeakRef<GridObject> grid_;
    const std::string* id_ = nullptr;
};

} // namespace game
