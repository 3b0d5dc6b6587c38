// The component lookups' cast: dynamic_cast's answer, worked out once per dynamic type.
//
// Looking a component up by type (GetComponent, the searches of a branch) asks every component on the way
// whether it is a T. dynamic_cast walks the class graph for each of them, which on a large island costs
// more than all the rest of the lookups together. Whether an object is a T depends only on its dynamic
// type, so that answer is kept per type, keyed by the address of its type_info (should one type ever have
// two, it merely gets two entries). The pointer itself comes from static_cast where that is the same
// conversion (T reached from Component without a virtual base); any other positive answer is cast again,
// so the result is always exactly dynamic_cast's, even for an object under construction or destruction.
#pragma once

#include "engine/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace engine {

namespace scene_detail {

// An open-addressing table from a type to what a cast of it gives, grown to stay at most half full.
class CastAnswers {
public:
    struct Answer {
        const std::type_info* type = nullptr;
        bool yes = false;
        std::ptrdiff_t offset = 0; // for those who keep it: where the T sits in the object
    };

    // None when the type was not seen yet.
    const Answer* Find(const std::type_info* type) const {
        if (slots_.empty()) return nullptr;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Hash(type) & mask;; i = (i + 1) & mask) {
            if (slots_[i].type == type) return &slots_[i];
            if (slots_[i].type == nullptr) return nullptr;
        }
    }

    void Add(const Answer& answer) {
        if (2 * (used_ + 1) > slots_.size()) Grow();
        Place(answer);
        ++used_;
    }

private:
    static std::size_t Hash(const std::type_info* type) {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) >> 3) * 0x9E3779B97F4A7C15u >>
                                        32);
    }
    void Place(const Answer& answer) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = Hash(answer.type) & mask;
        while (slots_[i].type != nullptr && slots_[i].type != answer.type)
            i = (i + 1) & mask;
        slots_[i] = answer;
    }
    void Grow() {
        std::vector<Answer> old = std::move(slots_);
        slots_.assign(old.empty() ? 32 : old.size() * 2, Answer{});
        for (const Answer& slot : old)
            if (slot.type != nullptr) Place(slot);
    }

    std::vector<Answer> slots_;
    std::size_t used_ = 0;
};

} // namespace scene_detail

// `component` as a T, or none: what dynamic_cast<T*>(component) gives.
template <class T> T* ComponentCast(Component* component) {
    if (component == nullptr) return nullptr;
    // One table per target type and thread: lookups run on the main thread, but nothing forbids others.
    static thread_local scene_detail::CastAnswers answers;
    const Component& object = *component;
    const std::type_info* type = &typeid(object);
    if (const scene_detail::CastAnswers::Answer* known = answers.Find(type)) {
        if (!known->yes) return nullptr;
        if constexpr (requires(Component * c) { static_cast<T*>(c); }) {
            return static_cast<T*>(component);
        } else {
            return dynamic_cast<T*>(component);
        }
    }
    T* cast = dynamic_cast<T*>(component);
    answers.Add({type, cast != nullptr, 0});
    return cast;
}

} // namespace engine
