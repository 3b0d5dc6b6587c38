// The decoration table.
#include "data/tables/ConfigWrapperDecoration.h"

#include "data/tables/SheetTexts.h"

namespace game {

namespace {
// Loads the decoration sheet into one table keyed by id and answers the static look-ups from it.
// Without a loaded table they give null or this empty list, which has static storage because it is
// returned by reference.
const std::vector<DecorationData> kNoRows;
}

ConfigWrapperDecoration::ConfigWrapperDecoration()
    : rows_([](const DecorationData& row) { return row.id; }) {}

void ConfigWrapperDecoration::LoadConfig() {
    StoreInstance();
    rows_.Load(SheetTexts::GetConfigData<DecorationData>("ConfigDecorations"));
}

const DecorationData* ConfigWrapperDecoration::GetDecorationData(const std::string& id) {
    return IfLoaded([&](const auto& table) { return table.rows_.Find(id); }, nullptr);
}

const std::vector<DecorationData>& ConfigWrapperDecoration::GetAllDecorationData() {
    return IfLoaded([](const auto& table) -> decltype(auto) { return table.rows_.All(); }, kNoRows);
}

bool ConfigWrapperDecoration::IsStorageObject(const std::string& id) {
    // Tests the prefix alone, so an id without a row also answers true.
    return id.starts_with("d_");
}

} // namespace game
