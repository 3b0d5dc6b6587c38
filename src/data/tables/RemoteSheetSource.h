// Where the design tables read remote setting rows. The platform's remote configuration registers itself
// when its service starts and withdraws when it goes; with no source there are no remote values and every
// table reads the rows that ship with the game.
#pragma once

#include "core/utils/SeamSlot.h"

#include <optional>
#include <string>

namespace game {

class RemoteSheetSource {
public:
    virtual ~RemoteSheetSource() = default;

    // The remote text of `key` when it may be used now; none otherwise.
    virtual std::optional<std::string> RemoteText(const std::string& key) const = 0;

    static SeamSlot<const RemoteSheetSource>& Slot() { return slot_; }

private:
    // Constant-initialised, so it outlives every object that may withdraw from it at exit.
    static constinit inline SeamSlot<const RemoteSheetSource> slot_{};
};

} // namespace game
