// What the game clock asks of the remote settings: the build version the store offers (with its forced
// update flag) and whether this device is on the play-test list. The cloud-services facade registers
// itself while it lives; without it the shipped build version answers and the device is no tester.
#pragma once

#include "core/clock/BuildVersion.h"
#include "core/utils/SeamSlot.h"

namespace game {

class RemoteVersionSettings {
public:
    virtual ~RemoteVersionSettings() = default;
    // The remote build version when it may be used and reads, else the shipped one.
    virtual BuildVersion CurrentVersion() const = 0;
    virtual bool IsPlayTester() const = 0;

    static SeamSlot<const RemoteVersionSettings>& Slot() { return slot_; }

private:
    // Constant-initialised, so it outlives every object that may withdraw from it at exit.
    static constinit inline SeamSlot<const RemoteVersionSettings> slot_{};
};

} // namespace game
