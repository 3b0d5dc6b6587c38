// The decoration table, by id.
#pragma once

#include "data/records/sheets/DecorationData.h"
#include "data/tables/BaseConfigWrapper.h"
#include "data/tables/SheetTable.h"

#include <string>
#include <vector>

namespace game {

class ConfigWrapperDecoration : public ConfigWrapperInstance<ConfigWrapperDecoration> {
public:
    ConfigWrapperDecoration();

    void LoadConfig() override;

    static const DecorationData* GetDecorationData(const std::string& id);
    static const std::vector<DecorationData>& GetAllDecorationData();
    // Decorations ("d_") go to storage when picked up.
    static bool IsStorageObject(const std::string& id);

private:
    SheetTable<DecorationData> rows_;
};

} // namespace game
