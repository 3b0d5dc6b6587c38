// The resource (mineral) table, by id; remote blocks may replace rows.
#pragma once

#include "data/records/sheets/ResourceData.h"
#include "data/tables/BaseConfigWrapper.h"
#include "data/tables/SheetTable.h"

#include <string>
#include <vector>

namespace game {

class ConfigWrapperResource : public ConfigWrapperInstance<ConfigWrapperResource> {
public:
    ConfigWrapperResource();

    void LoadConfig() override;
    void UpdateRemoteConfigMap(const MapRemoteConfig& block) override;

    static const ResourceData* GetResourceData(const std::string& id);
    static const std::vector<ResourceData>& GetAllResources();

private:
    SheetTable<ResourceData> rows_;
};

} // namespace game
