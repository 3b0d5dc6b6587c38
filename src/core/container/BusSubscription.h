// Bus subscriptions of a handler that listens only while its object is active: made once on enable,
// dropped on disable. The bus keeps duplicates, so a second Subscribe without an Unsubscribe does nothing.
#pragma once

#include "core/container/IMessageHandle.h"
#include "core/container/ZelMessageType.h"

#include <initializer_list>
#include <vector>

namespace game {

class BusSubscription {
public:
    BusSubscription(IMessageHandle* handler, std::initializer_list<ZelMessageType> types)
        : handler_(handler)
        , types_(types) {}

    void Subscribe();
    void Unsubscribe();
    bool subscribed() const { return subscribed_; }

private:
    IMessageHandle* handler_;
    std::vector<ZelMessageType> types_;
    bool subscribed_ = false;
};

} // namespace game
