// The resource table.
#include "data/tables/ConfigWrapperResource.h"

#include "data/tables/SheetTexts.h"

namespace game {

namespace {
// GetAllResources hands this out by reference when no table is loaded, so it has to outlive every
// call; a local empty vector would dangle.
const std::vector<ResourceData> kNoRows;
}

ConfigWrapperResource::ConfigWrapperResource()
    : rows_([](const ResourceData& row) { return row.id; }) {}

void ConfigWrapperResource::LoadConfig() {
    StoreInstance();
    rows_.Load(SheetTexts::GetConfigData<ResourceData>("ConfigResources"));
}

// After an override, an id the sheet lacked can be found through GetResourceData but does not
// appear in GetAllResources.
void ConfigWrapperResource::UpdateRemoteConfigMap(const MapRemoteConfig& block) {
    if (block.resources) rows_.Override(*block.resources);
}

const ResourceData* ConfigWrapperResource::GetResourceData(const std::string& id) {
    return IfLoaded([&](const auto& table) { return table.rows_.Find(id); }, nullptr);
}

// The decltype(auto) keeps the lambda's result a reference to the stored rows; plain auto would
// copy the vector.
const std::vector<ResourceData>& ConfigWrapperResource::GetAllResources() {
    return IfLoaded([](const auto& table) -> decltype(auto) { return table.rows_.All(); }, kNoRows);
}

} // namespace game
