// The islands and the timed event islands, by island id.
#pragma once

#include "data/records/sheets/MapData.h"
#include "data/records/sheets/MapEventData.h"
#include "data/tables/BaseConfigWrapper.h"
#include "data/tables/SheetTable.h"

#include <string>
#include <vector>

namespace game {

class ConfigWrapperMap : public ConfigWrapperInstance<ConfigWrapperMap> {
public:
    ConfigWrapperMap();

    // The highest island id a row may have: a row beyond it is logged and left out, since lists are kept
    // per island id.
    static constexpr int MAX_ISLAND_ID = 1000;

    void LoadConfig() override;

    // The number of island rows, which is not the highest id when ids skip numbers.
    static int MaxMap();
    // The highest island id; lists kept per island (position = id - 1) need this many entries.
    static int MaxMapId();
    // The entries a per-island list needs: the highest id, or the row count when that is larger.
    static int IslandSlots();
    static const MapData* GetMapDataById(int mapId);
    static const MapEventData* GetMapEventDataById(int mapId);
    // The first island in sheet order whose final quest is questId.
    static const MapData* GetMapDataByFinalQuest(const std::string& questId);
    static const std::vector<MapData>& GetAllMapData();

private:
    SheetTable<MapData, int> maps_;
    SheetTable<MapEventData, int> events_;
    int maxMapId_ = 0;
};

} // namespace game
