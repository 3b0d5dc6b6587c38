// What subscribes to the bus: one operation, Handle.
#pragma once

#include "core/container/Message.h"

#include <memory>

namespace game {

class IMessageHandle {
public:
    virtual void Handle(const Message& message) = 0;

    // Expires when this handler is freed; the bus skips handlers that are gone.
    std::weak_ptr<const void> HandleLifetime() const { return lifetime_; }

protected:
    IMessageHandle()
        : lifetime_(std::make_shared<char>()) {}
    IMessageHandle(const IMessageHandle&)
        : lifetime_(std::make_shared<char>()) {}
    IMessageHandle& operator=(const IMessageHandle&) { return *this; }
    virtual ~IMessageHandle() = default;

private:
    std::shared_ptr<const void> lifetime_;
};

} // namespace game
