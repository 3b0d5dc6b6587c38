// The scene's change notes: one entry per changed object, delivered to every cache at once.
#include "engine/scene/SceneChanges.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

#include <utility>

namespace engine {

SceneChanges::~SceneChanges() {
    // Objects that outlive the engine must not point into a list that is gone.
    for (GameObject* object : noted_) {
        if (object == nullptr) continue;
        object->changeKinds_ = 0;
        object->changeSlot_ = -1;
    }
}

HookId SceneChanges::Listen(Listener listener) {
    // One that joins during a delivery (a listener creating a service) waits for it to end, so the list
    // being walked never moves.
    (delivering_ ? joining_ : listeners_).push_back({++lastId_, std::move(listener)});
    return lastId_;
}

void SceneChanges::Unlisten(HookId id) {
    auto matches = [id](const Subscriber& s) { return s.id == id; };
    std::erase_if(joining_, matches);
    if (delivering_) {
        // Stays in place until the delivery ends, but hears nothing more.
        for (Subscriber& s : listeners_) {
            if (s.id == id) s.fn = nullptr;
        }
        return;
    }
    std::erase_if(listeners_, matches);
}

void SceneChanges::Note(GameObject& object, uint8_t kinds) {
    if (object.changeSlot_ >= 0) {
        object.changeKinds_ |= kinds;
        return;
    }
    object.changeKinds_ = kinds;
    object.changeSlot_ = static_cast<int32_t>(noted_.size());
    noted_.push_back(&object);
    ++pending_;
}

void SceneChanges::Forget(GameObject& object) {
    if (object.changeSlot_ < 0) return;
    noted_[static_cast<std::size_t>(object.changeSlot_)] = nullptr;
    object.changeSlot_ = -1;
    object.changeKinds_ = 0;
    --pending_;
}

void SceneChanges::Deliver() {
    if (delivering_ || pending_ == 0) return;
    delivering_ = true;
    // Every object leaves the list before any listener runs, so a listener's own notes start a new one. The
    // buffers are kept: a frame's deliveries should not allocate.
    due_.clear();
    for (GameObject* object : noted_) {
        if (object == nullptr) continue;
        uint8_t kinds = object->changeKinds_;
        if ((kinds & SceneChange::kMoved) != 0) {
            // Objects made together (a template's branch) are all noted moved: each is marked once, by the
            // walk of the highest one, instead of once per noted object above it.
            for (const GameObject* up = object->parent(); up != nullptr; up = up->parent()) {
                if (up->changeSlot_ >= 0 && (up->changeKinds_ & SceneChange::kMoved) != 0) {
                    kinds |= SceneChange::kMovedAbove;
                    break;
                }
            }
        }
        due_.emplace_back(object, kinds);
    }
    for (GameObject* object : noted_) {
        if (object == nullptr) continue;
        object->changeKinds_ = 0;
        object->changeSlot_ = -1;
    }
    noted_.clear();
    pending_ = 0;
    for (const Subscriber& s : listeners_) {
        for (const auto& [object, kinds] : due_) {
            if (!s.fn) break;
            try {
                s.fn(*object, kinds);
            } catch (...) {
                Log::Exception("scene change listener", std::current_exception());
            }
        }
    }
    due_.clear();
    std::erase_if(listeners_, [](const Subscriber& s) { return !s.fn; });
    for (Subscriber& s : joining_)
        listeners_.push_back(std::move(s));
    joining_.clear();
    delivering_ = false;
}

} // namespace engine
