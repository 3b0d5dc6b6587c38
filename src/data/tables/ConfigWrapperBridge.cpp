// The bridge table.
#include "data/tables/ConfigWrapperBridge.h"

#include "data/tables/SheetTexts.h"

namespace game {

namespace {
// Loads the bridge rows, lets remote blocks replace them by id, and answers static look-ups, which
// give null or this lasting empty list while no table is loaded.
const std::vector<BridgeData> kNoRows;
}

ConfigWrapperBridge::ConfigWrapperBridge()
    : rows_([](const BridgeData& row) { return row.id; }) {}

void ConfigWrapperBridge::LoadConfig() {
    StoreInstance();
    rows_.Load(SheetTexts::GetConfigData<BridgeData>("ConfigBridges"));
}

void ConfigWrapperBridge::UpdateRemoteConfigMap(const MapRemoteConfig& block) {
    // A block without a bridge part leaves the rows as they are.
    if (block.bridges) rows_.Override(*block.bridges);
}

const BridgeData* ConfigWrapperBridge::GetBridgeData(const std::string& bridgeId) {
    return IfLoaded([&](const auto& table) { return table.rows_.Find(bridgeId); }, nullptr);
}

const std::vector<BridgeData>& ConfigWrapperBridge::GetAllBridges() {
    return IfLoaded([](const auto& table) -> decltype(auto) { return table.rows_.All(); }, kNoRows);
}

} // namespace game
