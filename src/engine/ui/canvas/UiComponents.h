// Fast component lookups for the interface's hot paths: hit tests and layout visit every object of
// every canvas each frame, where a dynamic_cast per component costs more than the work itself.
#pragma once

#include "engine/scene/ComponentCast.h"
#include "engine/scene/GameObject.h"

#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine::ui {

// `component` as a T (an interface such as ILayoutElement), or none. The cast is worked out once per
// dynamic type: a base sits at the same offset in every object of one complete type. Types are told
// apart by the address of their type_info; should one type ever have two, it merely gets two entries.
// Main thread only.
template <class T> T* As(Component* component) {
    if (component == nullptr) return nullptr;
    static scene_detail::CastAnswers known;
    const Component& c = *component;
    const std::type_info* type = &typeid(c);
    if (const scene_detail::CastAnswers::Answer* e = known.Find(type))
        return e->yes ? reinterpret_cast<T*>(reinterpret_cast<char*>(component) + e->offset) : nullptr;
    T* cast = dynamic_cast<T*>(component);
    known.Add({type, cast != nullptr,
               cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component) : 0});
    return cast;
}

template <class T> const T* As(const Component* component) {
    return As<T>(const_cast<Component*>(component));
}

// The component of exactly type T (a final type) on the object.
template <class T> T* Find(const GameObject* go) {
    static_assert(std::is_final_v<T>, "exact-type lookup only finds final types");
    if (go == nullptr) return nullptr;
    for (const auto& c : go->components()) {
        if (auto* t = As<T>(c.get()); t && !c->IsMarkedForDestroy()) return t;
    }
    return nullptr;
}

} // namespace engine::ui
