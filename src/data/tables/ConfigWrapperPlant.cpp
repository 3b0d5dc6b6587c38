// The crop table.
#include "data/tables/ConfigWrapperPlant.h"

#include "platform/FirebaseServiceController.h"

namespace game {

namespace {
const std::vector<PlantData> kNoRows;
}

ConfigWrapperPlant::ConfigWrapperPlant()
    : rows_([](const PlantData& row) { return row.id; }) {}

void ConfigWrapperPlant::LoadConfig() {
    StoreInstance();
    rows_.Load(FirebaseServiceController::GetConfigData<PlantData>("ConfigPlants"));
}

const PlantData* ConfigWrapperPlant::GetPlantData(const std::string& id) {
    auto* self = Instance();
    return self ? self->rows_.Find(id) : nullptr;
}

const std::vector<PlantData>& ConfigWrapperPlant::GetAllPlants() {
    auto* self = Instance();
    return self ? self->rows_.All() : kNoRows;
}

} // namespace game
