// Event triggers: per-event listener lists.
#include "engine/ui/events/EventTrigger.h"

namespace engine {

// Keeps one listener list per event type in entries_, looked up by a linear search in Find.
// AddListener creates the list on first use, while Raise and the removing methods pass over a type
// that has none. HandlesEvent is what ExecuteEvents asks before delivering, so it decides whether
// an event stops at this object or goes on to a parent.
UiEvent<PointerEventData&>* EventTrigger::Find(EventTriggerType type) {
    for (auto& [t, e] : entries_) {
        if (t == type) return &e;
    }
    return nullptr;
}

const UiEvent<PointerEventData&>* EventTrigger::Find(EventTriggerType type) const {
    for (const auto& [t, e] : entries_) {
        if (t == type) return &e;
    }
    return nullptr;
}

UiEvent<PointerEventData&>::Token EventTrigger::AddListener(EventTriggerType type, Listener listener,
                                                            std::weak_ptr<const void> lifetime) {
    auto* e = Find(type);
    if (e == nullptr) e = &entries_.emplace_back(type, UiEvent<PointerEventData&>{}).second;
    return e->AddListener(std::move(listener), std::move(lifetime));
}

void EventTrigger::RemoveListener(EventTriggerType type, UiEvent<PointerEventData&>::Token token) {
    if (auto* e = Find(type)) e->RemoveListener(token);
}

void EventTrigger::RemoveAllListeners(EventTriggerType type) {
    if (auto* e = Find(type)) e->RemoveAllListeners();
}

// Removing listeners leaves the entry in place, so finding one is not enough: the count must also
// be above zero.
bool EventTrigger::HandlesEvent(EventTriggerType type) const {
    const auto* e = Find(type);
    return e != nullptr && e->listenerCount() > 0;
}

void EventTrigger::Raise(EventTriggerType type, PointerEventData& e) {
    if (const auto* entry = Find(type)) entry->Invoke(e);
}

void EventTrigger::OnSelect() {
    PointerEventData none;
    Raise(EventTriggerType::Select, none);
}

void EventTrigger::OnDeselect() {
    PointerEventData none;
    Raise(EventTriggerType::Deselect, none);
}

} // namespace engine
