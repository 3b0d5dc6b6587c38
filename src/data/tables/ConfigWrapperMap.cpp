// The island table.
#include "data/tables/ConfigWrapperMap.h"

#include "data/tables/SheetTexts.h"

#include <algorithm>

namespace game {

namespace {
// Loads islands and event islands into two tables keyed by island id, and records the highest id
// among the islands. The limit on ids, the count and the highest id concern the island sheet
// alone; event rows take no part in them. Without a loaded table the look-ups give null, 0 or this
// empty list.
const std::vector<MapData> kNoRows;
}

ConfigWrapperMap::ConfigWrapperMap()
    : maps_([](const MapData& row) { return row.mapId; })
    , events_([](const MapEventData& row) { return row.mapId; }) {}

void ConfigWrapperMap::LoadConfig() {
    StoreInstance();
    maps_.Load(RowsNumberedUpTo(
        SheetTexts::GetConfigData<MapData>("ConfigMapDatas"), MAX_ISLAND_ID,
        [](const MapData& row) { return row.mapId; }, "ConfigMapDatas"));
    events_.Load(SheetTexts::GetConfigData<MapEventData>("ConfigMapEventDatas"));
    // Starts from 0 so that a reload forgets the earlier maximum and an empty sheet gives 0.
    maxMapId_ = 0;
    for (const MapData& row : maps_.All())
        maxMapId_ = std::max(maxMapId_, row.mapId);
}

int ConfigWrapperMap::MaxMap() {
    return IfLoaded([](const auto& table) { return static_cast<int>(table.maps_.Count()); }, 0);
}

int ConfigWrapperMap::MaxMapId() {
    return IfLoaded([](const auto& table) { return table.maxMapId_; }, 0);
}

int ConfigWrapperMap::IslandSlots() {
    // Rows with ids 1, 2 and 5 give a count of 3 and a highest id of 5, so 5 entries.
    return std::max(MaxMapId(), MaxMap());
}

const MapData* ConfigWrapperMap::GetMapDataById(int mapId) {
    return IfLoaded([&](const auto& table) { return table.maps_.Find(mapId); }, nullptr);
}

const MapEventData* ConfigWrapperMap::GetMapEventDataById(int mapId) {
    return IfLoaded([&](const auto& table) { return table.events_.Find(mapId); }, nullptr);
}

const MapData* ConfigWrapperMap::GetMapDataByFinalQuest(const std::string& questId) {
    // The table is keyed by island id, so finding a quest takes a scan.
    for (const MapData& row : GetAllMapData()) {
        if (row.finalQuest == questId) return &row;
    }
    return nullptr;
}

const std::vector<MapData>& ConfigWrapperMap::GetAllMapData() {
    return IfLoaded([](const auto& table) -> decltype(auto) { return table.maps_.All(); }, kNoRows);
}

} // namespace game
