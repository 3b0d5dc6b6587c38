// The message bus.
#include "core/container/MessageManager.h"

#include "core/container/ManagerExtension.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <string>

namespace game {

// Keeps one shared handler list per message type and delivers messages to it, at once or through a
// delayed routine on the container. Deliver walks a snapshot of the list, and Writable copies a
// list that a snapshot still holds, so handlers may subscribe, unsubscribe or send while a
// delivery runs.
void MessageManager::Initialize() {
    listeners_.clear();
}

MessageManager::List& MessageManager::Writable(ZelMessageType type) {
    auto& slot = listeners_[type];
    if (!slot) {
        slot = std::make_shared<List>();
    } else if (slot.use_count() > 1) {
        // A count above one means a delivery holds this list; changing it in place could
        // invalidate the iterators that delivery is using.
        slot = std::make_shared<List>(*slot);
    }
    return *slot;
}

void MessageManager::AddSubscriber(ZelMessageType type, IMessageHandle* handle) {
    if (handle == nullptr) return;
    Writable(type).push_back({handle, handle->HandleLifetime(), dynamic_cast<const engine::Object*>(handle)});
}

void MessageManager::RemoveSubscriber(ZelMessageType type, IMessageHandle* handle) {
    auto it = listeners_.find(type);
    if (it == listeners_.end() || !it->second) return;
    const auto& current = *it->second;
    auto pos =
        std::find_if(current.begin(), current.end(), [handle](const Entry& e) { return e.handle == handle; });
    if (pos == current.end()) return;
    // The position is kept as an index because Writable may swap in a copy, where an iterator into
    // the old list would be useless.
    const auto index = pos - current.begin();
    List& list = Writable(type);
    list.erase(list.begin() + index);
}

std::size_t MessageManager::SubscriberCount(ZelMessageType type) const {
    auto it = listeners_.find(type);
    return it == listeners_.end() || !it->second ? 0 : it->second->size();
}

void MessageManager::SendMessage(const Message& message, float delay, bool followTimeScale) {
    if (delay <= 0) {
        Deliver(message);
        return;
    }
    // The routine takes its own copy of the message, since the caller's reference may be gone
    // before the delay ends.
    ManagerExtension::StartCoroutine(this, SendMessageCoroutine(message, delay, followTimeScale), false);
}

engine::Routine MessageManager::SendMessageCoroutine(Message message, float delay, bool followTimeScale) {
    // Checked again because this routine can also be started directly, without passing through
    // SendMessage.
    if (delay > 0) {
        if (followTimeScale) {
            co_await engine::WaitSeconds{delay};
        } else {
            co_await engine::WaitSecondsRealtime{delay};
        }
    }
    Deliver(message);
}

void MessageManager::Deliver(const Message& message) {
    auto& slot = listeners_[message.type];
    if (!slot) slot = std::make_shared<List>();
    const std::shared_ptr<const List> snapshot = slot; // later changes copy the list instead of touching this
    for (const Entry& entry : *snapshot) {
        // Tested just before each call, so a handler destroyed by an earlier one in the same
        // delivery is skipped. The lifetime comes first, so the object pointer is read only while
        // that lifetime holds. A handler merely unsubscribed during the delivery is still called.
        if (entry.lifetime.expired() || (entry.object != nullptr && entry.object->IsDestroyed())) continue;
        try {
            entry.handle->Handle(message);
        } catch (...) {
            // A failing handler ends this delivery only; the sender goes on.
            engine::Log::Exception(std::string("message ") + ZelMessageTypeName(message.type),
                                   std::current_exception());
            // Handlers later in the snapshot do not get this message: with A, B and C subscribed
            // and B throwing, C is not called.
            return;
        }
    }
}

// Rebuilds both vectors in one pass so that the same index refers to the same type in each. They
// show the table as of this call and do not follow later changes.
void MessageManager::RefreshInspectorMirror() {
    keys_.clear();
    values_.clear();
    for (const auto& [type, list] : listeners_) {
        keys_.push_back(type);
        values_.push_back(list ? list->size() : 0);
    }
}

} // namespace game
