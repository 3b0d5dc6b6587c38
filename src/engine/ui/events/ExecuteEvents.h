// Delivering one event to the handlers on an object, or to the first object up the hierarchy that has one.
#pragma once

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/UiComponents.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine {

struct ExecuteEvents {
    template <class T> static bool CanHandle(const GameObject* go, EventTriggerType type) {
        if (go == nullptr || !go->activeInHierarchy()) return false;
        for (const auto& c : go->components()) {
            if (c->IsMarkedForDestroy() || !c->isActiveAndEnabled()) continue;
            if (auto* h = ui::As<T>(c.get()); h && h->HandlesEvent(type)) return true;
        }
        return false;
    }

    // Runs `fn` on every handler T of `go`; true when at least one ran. A handler that throws is logged.
    template <class T, class Fn> static bool Execute(GameObject* go, EventTriggerType type, Fn fn) {
        if (go == nullptr || !go->activeInHierarchy()) return false;
        bool handled = false;
        const auto components = go->components(); // a handler may add or remove components
        for (const auto& c : components) {
            if (c->IsMarkedForDestroy() || !c->isActiveAndEnabled()) continue;
            auto* h = ui::As<T>(c.get());
            if (h == nullptr || !h->HandlesEvent(type)) continue;
            handled = true;
            try {
                fn(*h);
            } catch (...) {
                Log::Exception("interface event on '" + go->name() + "'", std::current_exception());
            }
        }
        return handled;
    }

    // The first object from `root` upwards that handles the event.
    template <class T> static GameObject* GetEventHandler(GameObject* root, EventTriggerType type) {
        for (GameObject* go = root; go; go = go->parent()) {
            if (CanHandle<T>(go, type)) return go;
        }
        return nullptr;
    }

    // Delivers to the first object from `root` upwards that handles the event; returns it.
    template <class T, class Fn>
    static GameObject* ExecuteHierarchy(GameObject* root, EventTriggerType type, Fn fn) {
        GameObject* target = GetEventHandler<T>(root, type);
        if (target) Execute<T>(target, type, fn);
        return target;
    }
};

} // namespace engine
