// The bridge accessor.
#include "data/accessors/island/DataWrapperBridge.h"

#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/MapState.h"

#include <algorithm>

namespace game {

// Keeps one state per bridge id in the current island's list. Subscribing appends a locked state
// and unlocking sets its flag; both rely on the linear search in GetBridgeState.
void DataWrapperBridge::SubscribeBridgeState(const std::string& id) {
    MapState* map = CurrentIsland("DataWrapperBridge", "bridge " + id + " is not added");
    // Because of the lookup, subscribing a bridge again leaves its state alone: one already
    // unlocked stays unlocked and gains no second, locked entry.
    if (map == nullptr || GetBridgeState(id) != nullptr) return;
    map->bridgeStates.emplace_back(id, false);
}

void DataWrapperBridge::UnlockBridge(const std::string& id) {
    if (BridgeState* state = GetBridgeState(id)) state->isUnlocked = true;
}

BridgeState* DataWrapperBridge::GetBridgeState(const std::string& id) {
    MapState* map = CurrentIsland("DataWrapperBridge", "bridge " + id + " is not found");
    if (map == nullptr) return nullptr;
    auto& list = map->bridgeStates;
    auto it = std::find_if(list.begin(), list.end(), [&](const BridgeState& s) { return s.id == id; });
    return it != list.end() ? &*it : nullptr;
}

} // namespace game
