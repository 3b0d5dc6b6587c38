// Bridge states of the island being played.
#pragma once

#include "data/accessors/BaseDataWrapper.h"

#include <string>

namespace game {

struct BridgeState;

class DataWrapperBridge : public BaseDataWrapper {
public:
    ~DataWrapperBridge() override;
    void Initialize(GameData& data) override;
    std::string Name() const override { return "DataWrapperBridge"; }

    static DataWrapperBridge* Instance() { return _instance; }

    // Adds a locked state with nothing delivered when the island has none of the id.
    static void SubscribeBridgeState(const std::string& id);
    // Nothing when the island has no state of the id.
    static void UnlockBridge(const std::string& id);
    // None when the island has no state of the id. Valid until the island's bridge list grows.
    static BridgeState* GetBridgeState(const std::string& id);

private:
    static inline DataWrapperBridge* _instance = nullptr;
};

} // namespace game
