// Subscribing a handler to its message types once, and dropping it again.
#include "core/container/BusSubscription.h"

#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"

namespace game {

// Adds the handler to the bus for each listed type and takes it off again, with subscribed_
// keeping the two calls paired.
void BusSubscription::Subscribe() {
    if (subscribed_) return;
    auto* bus = ManagerContainer::FindManager<MessageManager>();
    if (bus == nullptr) return;
    for (ZelMessageType type : types_)
        bus->AddSubscriber(type, handler_);
    // Set only once the bus was found, so a call made before it exists can be repeated.
    subscribed_ = true;
}

void BusSubscription::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    auto* bus = ManagerContainer::FindManager<MessageManager>();
    if (bus == nullptr) return;
    for (ZelMessageType type : types_)
        bus->RemoveSubscriber(type, handler_);
}

} // namespace game
