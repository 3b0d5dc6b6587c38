// The island accessor: loaded islands, per-island stamps, the event island's window.
#include "data/accessors/island/DataWrapperMap.h"

#include "core/clock/TimeManager.h"
#include "core/utils/Utils.h"
#include "data/records/saved/GameData.h"
#include "data/records/sheets/MapEventData.h"
#include "data/tables/ConfigWrapperMap.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdint>

namespace game {

namespace {

// Hands out the loaded islands and keeps two stamp lists of the game record, one entry per island
// id. Each stamp getter or setter first grows its list to the sheet's size, then goes through
// Slot, which turns an id into an entry or logs and gives none. IsMapEventActive builds on the end
// stamps: it repairs a stored one if needed, then weighs it against the event row's dates.
constexpr int64_t SECONDS_PER_DAY = 86400;

// A sheet date (day/month/year) at 00:00 UTC, in Unix seconds; a date that does not read is the earliest one.
double SheetDate(const std::string& text) {
    return Utils::ConvertToUnixTime(Utils::ToDateTime(text, '/', ':', ','));
}

// Zeros up to one entry per island id; the list never shrinks.
void GrowToIslandSlots(std::vector<int>& list) {
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // size.
    const auto wanted = static_cast<std::size_t>(std::max(0, ConfigWrapperMap::IslandSlots()));
    if (list.size() < wanted) list.resize(wanted, 0);
}

} // namespace

void DataWrapperMap::Initialize(GameData& data) {
    // The base call comes first because the fill reaches the record through Instance().
    DataWrapperInstance::Initialize(data);
    AddMapInitTimeStampIfNeeded();
}

GameData& DataWrapperMap::Data() {
    return RecordOf(Instance(), "DataWrapperMap");
}

MapState* DataWrapperMap::GetMapById(int id) {
    return Data().maps.Find(id).get();
}

MapStateList& DataWrapperMap::GetAllMaps() {
    return Data().maps;
}

void DataWrapperMap::AddMapInitTimeStampIfNeeded() {
    GrowToIslandSlots(Data().mapInitTimeStamps);
}

void DataWrapperMap::AddMapEventTimeEndIfNeeded() {
    GrowToIslandSlots(Data().mapEventTimeEnd);
}

// Ids count from 1, so island 5 sits at index 4; with 5 entries, ids 0 and 6 give none. The
// pointer goes stale once the list grows, so callers grow first.
int* DataWrapperMap::Slot(std::vector<int>& list, int mapId, const char* operation) {
    if (mapId >= 1 && static_cast<std::size_t>(mapId) <= list.size())
        return &list[static_cast<std::size_t>(mapId - 1)];
    engine::Log::Error(std::string("DataWrapperMap.") + operation + ": island " + std::to_string(mapId) +
                       " is not in the island sheet");
    return nullptr;
}

int DataWrapperMap::GetMapInitTimeStamp(int mapId) {
    AddMapInitTimeStampIfNeeded();
    const int* slot = Slot(Data().mapInitTimeStamps, mapId, "GetMapInitTimeStamp");
    return slot != nullptr ? *slot : 0;
}

void DataWrapperMap::SetMapInitTimeStamp(int mapId, int timeStamp) {
    AddMapInitTimeStampIfNeeded();
    if (int* slot = Slot(Data().mapInitTimeStamps, mapId, "SetMapInitTimeStamp")) *slot = timeStamp;
}

int DataWrapperMap::GetMapEventTimeEnd(int mapId) {
    AddMapEventTimeEndIfNeeded();
    const int* slot = Slot(Data().mapEventTimeEnd, mapId, "GetMapEventTimeEnd");
    return slot != nullptr ? *slot : 0;
}

void DataWrapperMap::SetMapEventTimeEnd(int mapId, int timeStamp) {
    AddMapEventTimeEndIfNeeded();
    if (int* slot = Slot(Data().mapEventTimeEnd, mapId, "SetMapEventTimeEnd")) *slot = timeStamp;
}

bool DataWrapperMap::IsMapEventActive(int mapId) {
    const int64_t now = TimeManager::UnixTimeNow();
    int64_t end = GetMapEventTimeEnd(mapId);
    // An unset 0 must stay 0: shifted, it would pass for an end the player really has.
    if (end != 0 && now - end >= Utils::TIME_DIFFERENT_24) {
        // Older builds stored the end counted from 2000-01-01.
        end += Utils::TIME_DIFFERENT;
        SetMapEventTimeEnd(mapId, static_cast<int>(std::clamp<int64_t>(end, INT32_MIN, INT32_MAX)));
    }
    const MapEventData* row = ConfigWrapperMap::GetMapEventDataById(mapId);
    if (row == nullptr) {
        engine::Log::Error("Island " + std::to_string(mapId) + " has no event-island row; it is not open");
        return false;
    }
    const double start = SheetDate(row->timeStart);
    const double sheetEnd = SheetDate(row->timeEnd);
    const auto nowSeconds = static_cast<double>(now);
    if (start <= nowSeconds && end == 0 && sheetEnd > nowSeconds) return true;
    // From here on only the player's own end counts, so it may outlast the sheet's window.
    if (start > nowSeconds || end == 0) return false;
    // Whole days left, truncated toward zero.
    const int64_t daysLeft = (end - now) / SECONDS_PER_DAY;
    // With timeActive 3, an end 3 days 23 hours ahead counts as 3 and passes; 4 full days do not.
    if (daysLeft > row->timeActive) return false;
    // Still needed after the day test: an end one hour past truncates to 0 days and gets through
    // it.
    return end - now > 0;
}

} // namespace game
