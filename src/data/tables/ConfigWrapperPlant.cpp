// The crop table.
#include "data/tables/ConfigWrapperPlant.h"

#include "data/tables/SheetTexts.h"

namespace game {

namespace {
// Loads the crop sheet into one table keyed by row id and answers both static getters from it.
// Without a loaded table they give null or this empty list, which must outlive the call because it
// is returned by reference.
const std::vector<PlantData> kNoRows;
}

ConfigWrapperPlant::ConfigWrapperPlant()
    : rows_([](const PlantData& row) { return row.id; }) {}

void ConfigWrapperPlant::LoadConfig() {
    StoreInstance();
    rows_.Load(SheetTexts::GetConfigData<PlantData>("ConfigPlants"));
}

const PlantData* ConfigWrapperPlant::GetPlantData(const std::string& id) {
    return IfLoaded([&](const auto& table) { return table.rows_.Find(id); }, nullptr);
}

const std::vector<PlantData>& ConfigWrapperPlant::GetAllPlants() {
    return IfLoaded([](const auto& table) -> decltype(auto) { return table.rows_.All(); }, kNoRows);
}

} // namespace game
