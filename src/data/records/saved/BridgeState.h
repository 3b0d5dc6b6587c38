// A bridge of an island: unlocked or not, and the requirement rows already delivered toward its upgrade.
#pragma once

#include "engine/serial/RecordFields.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

struct BridgeState {
    std::string id;
    bool isUnlocked = false;
    std::vector<int> upgradeCompleted;

    BridgeState() = default;
    BridgeState(std::string id_, bool isUnlocked_)
        : id(std::move(id_))
        , isUnlocked(isUnlocked_) {}

    bool operator==(const BridgeState&) const = default;
    ENGINE_FIELDS(BridgeState, id, isUnlocked, upgradeCompleted)
};

} // namespace game
