// The loaded islands and the per-island stamps of the game record, with the event island's opening rule.
#pragma once

#include "data/accessors/BaseDataWrapper.h"
#include "data/records/saved/MapStateList.h"

#include <string>
#include <vector>

namespace game {

class DataWrapperMap : public DataWrapperInstance<DataWrapperMap> {
public:
    // Registers and fills the first-entry stamps up to one per island.
    void Initialize(GameData& data) override;
    std::string Name() const override { return "DataWrapperMap"; }

    // The first loaded island with the id; none when it is not loaded.
    static MapState* GetMapById(int id);
    static MapStateList& GetAllMaps();

    // Fill the stamp lists with zeros up to one entry per island id (they never shrink).
    static void AddMapInitTimeStampIfNeeded();
    static void AddMapEventTimeEndIfNeeded();
    // Unix seconds, 0 when unset. Ids outside the island sheet read 0 and are not written (logged).
    static int GetMapInitTimeStamp(int mapId);
    static void SetMapInitTimeStamp(int mapId, int timeStamp);
    static int GetMapEventTimeEnd(int mapId);
    static void SetMapEventTimeEnd(int mapId, int timeStamp);

    // Whether the event island is open to the player now: its sheet window has begun and either the player
    // has not entered yet while the window lasts, or the player's own end is ahead within the island's active
    // days. A stored end counted from 2000-01-01 is repaired first.
    static bool IsMapEventActive(int mapId);

private:
    static GameData& Data();
    static int* Slot(std::vector<int>& list, int mapId, const char* operation);
};

} // namespace game
