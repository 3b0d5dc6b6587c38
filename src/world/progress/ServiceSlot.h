// A slot that a scene service above the world fills with one of its faces while it lives, so the world can
// ask it without including it.
#pragma once

#include <memory>
#include <utility>

namespace game {

// One live face per interface, reached through the static Instance() like a scene service: none before a
// service registers, after it unregisters, and once it has been freed. A newer registration replaces an
// older one; unregistering a face that was replaced leaves the newer one.
template <class Face> class ServiceSlot {
public:
    static Face* Instance() { return lifetime_.expired() ? nullptr : face_; }

    static void Register(Face* face, std::weak_ptr<const void> lifetime) {
        face_ = face;
        lifetime_ = std::move(lifetime);
    }
    static void Unregister(const Face* face) {
        if (face_ != face) return;
        face_ = nullptr;
        lifetime_.reset();
    }

private:
    static inline Face* face_ = nullptr;
    static inline std::weak_ptr<const void> lifetime_;
};

} // namespace game
