// The animal table, by id.
#pragma once

#include "data/records/sheets/AnimalData.h"
#include "data/tables/BaseConfigWrapper.h"
#include "data/tables/SheetTable.h"

#include <string>
#include <vector>

namespace game {

// Keeps the animal rows behind static look-ups that go through the one stored instance, so callers
// need no table object, only an earlier LoadConfig.
class ConfigWrapperAnimal : public ConfigWrapperInstance<ConfigWrapperAnimal> {
public:
    ConfigWrapperAnimal();

    void LoadConfig() override;

    static const AnimalData* GetAnimalData(const std::string& id);
    static const std::vector<AnimalData>& GetAllAnimals();

private:
    SheetTable<AnimalData> rows_;
};

} // namespace game
