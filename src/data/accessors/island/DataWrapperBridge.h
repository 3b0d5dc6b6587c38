// Bridge states of the island being played.
#pragma once

#include "data/accessors/BaseDataWrapper.h"

#include <string>

namespace game {

struct BridgeState;

class DataWrapperBridge : public DataWrapperInstance<DataWrapperBridge> {
public:
    std::string Name() const override { return "DataWrapperBridge"; }

    // Adds a locked state with nothing delivered when the island has none of the id.
    static void SubscribeBridgeState(const std::string& id);
    // Nothing when the island has no state of the id.
    static void UnlockBridge(const std::string& id);
    // None when the island has no state of the id. Valid until the island's bridge list grows.
    static BridgeState* GetBridgeState(const std::string& id);
};

} // namespace game
