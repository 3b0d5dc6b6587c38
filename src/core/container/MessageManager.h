// The message bus: handlers subscribed per message type, called in subscription order.
#pragma once

#include "core/container/GameManager.h"
#include "core/container/IMessageHandle.h"
#include "core/container/Message.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

class MessageManager : public GameManager {
public:
    // Starts an empty subscription table: subscriptions made before are dropped.
    void Initialize() override;
    std::type_index GetManagerType() const override { return typeid(MessageManager); }

    // Appends; no duplicate check (a handler added twice is called twice).
    void AddSubscriber(ZelMessageType type, IMessageHandle* handle);
    // Removes the first occurrence, if any.
    void RemoveSubscriber(ZelMessageType type, IMessageHandle* handle);

    // With no delay every handler has run when this returns. A delay waits game time when
    // `followTimeScale` (a time scale of 0 holds the message back), real time otherwise.
    void SendMessage(const Message& message, float delay = 0, bool followTimeScale = true);
    // The delivery routine itself; on the container's surviving holder it behaves as SendMessage.
    engine::Routine SendMessageCoroutine(Message message, float delay, bool followTimeScale);

    std::size_t SubscriberCount(ZelMessageType type) const;

    // Mirror of the table for inspection: its types and the handler count of each, in table order.
    void RefreshInspectorMirror();
    const std::vector<ZelMessageType>& inspectorKeys() const { return keys_; }
    const std::vector<std::size_t>& inspectorValues() const { return values_; }

private:
    struct Entry {
        IMessageHandle* handle;
        std::weak_ptr<const void> lifetime;
        const engine::Object* object; // when the handler is a scene object: destroyed ones are absent
    };
    using List = std::vector<Entry>;

    void Deliver(const Message& message);
    // Lists are shared with deliveries in progress; a change while one is shared copies it first,
    // so each delivery keeps the list as it was when it began.
    List& Writable(ZelMessageType type);

    std::unordered_map<ZelMessageType, std::shared_ptr<List>> listeners_;
    std::vector<ZelMessageType> keys_;
    std::vector<std::size_t> values_;
};

} // namespace game
