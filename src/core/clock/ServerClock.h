// The server clock the game clock synchronises with. The game-services bridge registers itself while it
// lives; the clock waits for it.
#pragma once

#include "core/utils/SeamSlot.h"

#include <cstdint>
#include <functional>
#include <string>

namespace game {

class ServerClock {
public:
    virtual ~ServerClock() = default;
    // Exactly one callback runs per call (none when the matching one is missing, or when the clock's owner
    // is destroyed before the reply).
    virtual void GetServerTime(std::function<void(int32_t)> successCallback,
                               std::function<void(const std::string&)> errorCallback) = 0;

    static SeamSlot<ServerClock>& Slot() { return slot_; }

private:
    // Constant-initialised, so it outlives every object that may withdraw from it at exit.
    static constinit inline SeamSlot<ServerClock> slot_{};
};

} // namespace game
