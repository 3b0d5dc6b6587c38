// The island table.
#include "data/tables/ConfigWrapperMap.h"

#include "platform/FirebaseServiceController.h"

#include <algorithm>

namespace game {

namespace {
const std::vector<MapData> kNoRows;
}

ConfigWrapperMap::ConfigWrapperMap()
    : maps_([](const MapData& row) { return row.mapId; })
    , events_([](const MapEventData& row) { return row.mapId; }) {}

void ConfigWrapperMap::LoadConfig() {
    StoreInstance();
    maps_.Load(FirebaseServiceController::GetConfigData<MapData>("ConfigMapDatas"));
    events_.Load(FirebaseServiceController::GetConfigData<MapEventData>("ConfigMapEventDatas"));
    maxMapId_ = 0;
    for (const MapData& row : maps_.All())
        maxMapId_ = std::max(maxMapId_, row.mapId);
}

int ConfigWrapperMap::MaxMap() {
    auto* self = Instance();
    return self ? static_cast<int>(self->maps_.Count()) : 0;
}

int ConfigWrapperMap::MaxMapId() {
    auto* self = Instance();
    return self ? self->maxMapId_ : 0;
}

int ConfigWrapperMap::IslandSlots() {
    return std::max(MaxMapId(), MaxMap());
}

const MapData* ConfigWrapperMap::GetMapDataById(int mapId) {
    auto* self = Instance();
    return self ? self->maps_.Find(mapId) : nullptr;
}

const MapEventData* ConfigWrapperMap::GetMapEventDataById(int mapId) {
    auto* self = Instance();
    return self ? self->events_.Find(mapId) : nullptr;
}

const MapData* ConfigWrapperMap::GetMapDataByFinalQuest(const std::string& questId) {
    for (const MapData& row : GetAllMapData()) {
        if (row.finalQuest == questId) return &row;
    }
    return nullptr;
}

const std::vector<MapData>& ConfigWrapperMap::GetAllMapData() {
    auto* self = Instance();
    return self ? self->maps_.All() : kNoRows;
}

} // namespace game
