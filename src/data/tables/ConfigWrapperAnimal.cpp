// The animal table.
#include "data/tables/ConfigWrapperAnimal.h"

#include "data/tables/SheetTexts.h"

namespace game {

namespace {
// Loads the animal rows and answers look-ups through the stored instance; while no table is loaded
// a single look-up gives null and the list is this empty vector, kept here because it is returned
// by reference.
const std::vector<AnimalData> kNoRows;
}

ConfigWrapperAnimal::ConfigWrapperAnimal()
    : rows_([](const AnimalData& row) { return row.id; }) {}

void ConfigWrapperAnimal::LoadConfig() {
    StoreInstance();
    rows_.Load(SheetTexts::GetConfigData<AnimalData>("ConfigAnimals"));
}

const AnimalData* ConfigWrapperAnimal::GetAnimalData(const std::string& id) {
    return IfLoaded([&](const auto& table) { return table.rows_.Find(id); }, nullptr);
}

const std::vector<AnimalData>& ConfigWrapperAnimal::GetAllAnimals() {
    return IfLoaded([](const auto& table) -> decltype(auto) { return table.rows_.All(); }, kNoRows);
}

} // namespace game
