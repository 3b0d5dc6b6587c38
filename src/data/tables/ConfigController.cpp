// Loading the design tables and applying the islands' remote override blocks.
#include "data/tables/ConfigController.h"

#include "core/json/JsonHelper.h"
#include "data/records/sheets/MapData.h"
#include "data/tables/ConfigWrapperAnimal.h"
#include "data/tables/ConfigWrapperBridge.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "data/tables/ConfigWrapperDecoration.h"
#include "data/tables/ConfigWrapperDialog.h"
#include "data/tables/ConfigWrapperEnergyPack.h"
#include "data/tables/ConfigWrapperItem.h"
#include "data/tables/ConfigWrapperLevel.h"
#include "data/tables/ConfigWrapperMap.h"
#include "data/tables/ConfigWrapperOrder.h"
#include "data/tables/ConfigWrapperPlant.h"
#include "data/tables/ConfigWrapperQuest.h"
#include "data/tables/ConfigWrapperResource.h"
#include "data/tables/SalvageRewardTable.h"
#include "data/tables/SheetTexts.h"
#include "engine/base/Log.h"
#include "engine/serial/JsonRecord.h"

#include <algorithm>
#include <string>

namespace game {

// Builds the design tables, loads them and lays the islands' remote blocks over their rows.
// Initialize walks the holders in list order; each stores itself as its class's instance and reads
// its sheets, which makes the static look-ups work. The remote blocks follow, and the salvage
// reward check comes last, when tables and overrides are in place. Empty holders are skipped
// throughout.
std::vector<std::shared_ptr<BaseConfigWrapper>> ConfigController::AllConfigHolders() {
    return {std::make_shared<ConfigWrapperItem>(),
            std::make_shared<ConfigWrapperBuilding>(),
            std::make_shared<ConfigWrapperResource>(),
            std::make_shared<ConfigWrapperBridge>(),
            std::make_shared<ConfigWrapperAnimal>(),
            std::make_shared<ConfigWrapperPlant>(),
            std::make_shared<ConfigWrapperDecoration>(),
            std::make_shared<ConfigWrapperEnergyPack>(),
            std::make_shared<ConfigWrapperLevel>(),
            std::make_shared<ConfigWrapperMap>(),
            std::make_shared<ConfigWrapperOrder>(),
            std::make_shared<ConfigWrapperQuest>(),
            std::make_shared<ConfigWrapperDialog>(ConfigWrapperDialog::ShippedDialogs())};
}

void ConfigController::Initialize() {
    for (const auto& holder : configHolders) {
        if (holder) holder->LoadConfig();
    }
    // Overrides replace rows by key, so the tables must hold their own rows first.
    UpdateRemoteConfigMap();
    SalvageRewardTable::CheckTables();
}

void ConfigController::UpdateRemoteConfigMap() {
    // The ids of the island rows, not 2..row count: with ids that skip numbers (1 to 5 and 10 make six
    // rows) counting would ask for islands that do not exist and never reach the last ones.
    std::vector<int> mapIds;
    if (auto rows = SheetTexts::GetConfigData<MapData>("ConfigMapDatas")) {
        for (const MapData& row : *rows) {
            // Island 1 takes no remote block; its values come from the sheets alone.
            if (row.mapId >= 2) mapIds.push_back(row.mapId);
        }
    }
    // unique removes only neighbouring duplicates, so the sort has to come first: 3, 2, 3 becomes
    // 2, 3 and each block is applied once. When two islands override the same key, the higher id
    // is applied last.
    std::sort(mapIds.begin(), mapIds.end());
    mapIds.erase(std::unique(mapIds.begin(), mapIds.end()), mapIds.end());

    for (int mapId : mapIds) {
        std::string text = SheetTexts::GetRemoteMapConfig(mapId);
        // Only the exact text "{}" is passed over here; "{ }" would go through the reader.
        if (text.empty() || text == "{}") continue;
        std::string error;
        auto block = engine::JsonRecord::FromJson<MapRemoteConfig>(text, &error, SheetTexts::SHEET_READ);
        if (!block) {
            engine::Log::Error("map_config_" + std::to_string(mapId) +
                               " does not read and is skipped: " + error);
            // A bad block costs only its own island; the later ones are still applied.
            continue;
        }
        // Each table gets the whole block and picks out its own part, so the block needs no
        // routing here.
        for (const auto& holder : configHolders) {
            if (holder) holder->UpdateRemoteConfigMap(*block);
        }
    }
}

} // namespace game
