// The bridge table, by bridge id; remote blocks may replace rows.
#pragma once

#include "data/records/sheets/BridgeData.h"
#include "data/tables/BaseConfigWrapper.h"
#include "data/tables/SheetTable.h"

#include <string>
#include <vector>

namespace game {

class ConfigWrapperBridge : public ConfigWrapperInstance<ConfigWrapperBridge> {
public:
    ConfigWrapperBridge();

    void LoadConfig() override;
    void UpdateRemoteConfigMap(const MapRemoteConfig& block) override;

    static const BridgeData* GetBridgeData(const std::string& bridgeId);
    static const std::vector<BridgeData>& GetAllBridges();

private:
    SheetTable<BridgeData> rows_;
};

} // namespace game
