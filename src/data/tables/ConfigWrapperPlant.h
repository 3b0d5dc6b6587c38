// The crop table, by id.
#pragma once

#include "data/records/sheets/PlantData.h"
#include "data/tables/BaseConfigWrapper.h"
#include "data/tables/SheetTable.h"

#include <string>
#include <vector>

namespace game {

// Fills one table of crops in LoadConfig and reads it through static getters, which give null or
// an empty list when no table is loaded.
class ConfigWrapperPlant : public ConfigWrapperInstance<ConfigWrapperPlant> {
public:
    ConfigWrapperPlant();

    void LoadConfig() override;

    static const PlantData* GetPlantData(const std::string& id);
    static const std::vector<PlantData>& GetAllPlants();

private:
    SheetTable<PlantData> rows_;
};

} // namespace game
