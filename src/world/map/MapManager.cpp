// The island scene's service object: the island's start-up, its objects restored from the save, the
// loaded-island announcement and the registries.
#include "world/map/MapManager.h"

#include "core/audio/AudioManager.h"
#include "core/bundles/SpriteAtlasLoader.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/player/PlayerClassifyController.h"
#include "core/utils/Utils.h"
#include "data/accessors/island/DataWrapperBridge.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/island/DataWrapperMap.h"
#include "data/accessors/island/DataWrapperResource.h"
#include "data/accessors/player/DataWrapperCharacter.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/CharacterName.h"
#include "data/records/saved/BridgeState.h"
#include "data/records/saved/MapState.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperAnimal.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "data/tables/ConfigWrapperDecoration.h"
#include "data/tables/ConfigWrapperMap.h"
#include "data/tables/ConfigWrapperResource.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/GameObject.h"
#include "engine/services/CloudAnalytics.h"
#include "engine/services/RemoteContent.h"
#include "engine/world2d/Grid.h"
#include "engine/world2d/TileLayer.h"
#include "liveops/ads/AdsController.h"
#include "platform/AdjustController.h"
#include "platform/FirebaseServiceController.h"
#include "world/grid/GridBuildSystem.h"
#include "world/harvest/ArrowFind.h"
#include "world/pathfinding/IsometricPathFinding.h"
#include "world/zones/Bridge.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <set>
#include <unordered_set>

namespace game {

namespace {

// The island with a timed event: ResetEventIsland clears its saved data once the event is over,
// and UnlockProgress gives out Cupid while it is the current island.
constexpr int kEventIsland = 10;

// The live objects of a registry (RegisteredObject or WeakRef entries), in order.
template <class Entry> auto Live(const std::vector<Entry>& list) {
    // The call to front() stands inside decltype and is not evaluated, so an empty list is fine
    // here and gives an empty result.
    std::vector<decltype(list.front().Get())> result;
    // Entries whose object is gone give null and are passed over. They stay in the registry, so
    // its size is not the number of live objects.
    for (const auto& entry : list)
        if (auto* object = entry.Get()) result.push_back(object);
    return result;
}

template <class Entry, class T> bool Contains(const std::vector<Entry>& list, const T* object) {
    // Compares the objects themselves, not their ids. A dead entry gives null, so it cannot match
    // a live object passed in.
    return std::any_of(list.begin(), list.end(),
                       [object](const auto& entry) { return entry.Get() == object; });
}

// Gives "(4, 7)" for x 4, y 7. Besides the log, it ends the spawn labels of loot and decorations,
// such as "Loot_(4, 7)".
std::string CellLabel(engine::Vector2Int cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

// The UTC calendar date of Unix seconds.
std::tm UtcDate(int64_t seconds) {
    // Goes through gmtime_r with a local buffer, so the result does not depend on the device's
    // time zone. In the result tm_year counts from 1900 and tm_mon from 0.
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm date{};
    gmtime_r(&time, &date);
    return date;
}

// May give null, so each caller tests the result before saving or resetting.
DataController* Data() {
    return ManagerContainer::FindManager<DataController>();
}

// The kind selects the id prefix and design table in IsOfKind, the wording in KindName and the
// overlap rule in LoadMap. A new kind needs a decision in all three places.
enum class SavedKind { Building, Animal, Farm, Loot, Decoration };

const char* KindName(SavedKind kind) {
    switch (kind) {
    case SavedKind::Building:
        return "building";
    case SavedKind::Animal:
        return "animal";
    case SavedKind::Farm:
        return "farm plot";
    case SavedKind::Loot:
        return "loot";
    case SavedKind::Decoration:
        return "decoration";
    }
    // Reached only by a value outside the enum; the cases above each return.
    return "object";
}

// Whether the design tables know the id as one of the kind: a saved record of another kind would make a
// template the restorer cannot take, which stays on the island as a stray.
bool IsOfKind(SavedKind kind, const std::string& id) {
    switch (kind) {
    case SavedKind::Building:
        // "b_01" has the building prefix but is the farm plot's template, which LoadMap spawns
        // from the farm records. It is refused here so that a building record cannot make one.
        return id.starts_with("b_") && id != "b_01" && ConfigWrapperBuilding::GetBuildingMaxLevel(id) > 0;
    case SavedKind::Animal:
        return id.starts_with("a_") && ConfigWrapperAnimal::GetAnimalData(id) != nullptr;
    case SavedKind::Farm:
        // A farm record is not asked for an id: LoadMap passes the constant "b_01" for it, so
        // there is nothing to look up.
        return true;
    case SavedKind::Loot:
        return id.starts_with("r_") && ConfigWrapperResource::GetResourceData(id) != nullptr;
    case SavedKind::Decoration:
        return id.starts_with("d_") && ConfigWrapperDecoration::GetDecorationData(id) != nullptr;
    }
    return false;
}

} // namespace

void MapManager::Awake() {
    SceneService<MapManager>::Awake();
    // Stays false until SendDoneLoadMap. Fallback reads it to decide whether the announcement is
    // still owed.
    HasLoadMap = false;
    // The island's mineral picture sheet for the pictures that follow it; the first two islands show the
    // shared pictures.
    engine::WeakRef<MapManager> self(this);
    // The function is stored outside this object and may be called after the island is gone, hence
    // the weak reference. It gives an empty name when the map is gone or the current island is not
    // above LAST_SHARED_PICTURES_ISLAND.
    SpriteAtlasLoader::mineralSheet = [self]() -> std::string {
        const MapManager* map = self.Get();
        if (map == nullptr || PlayerPrefController::CurrentMap() <= LAST_SHARED_PICTURES_ISLAND) return {};
        return map->mineralMetaTexture;
    };
    // The zone table is built before the two grids are initialised. When the zone sheet fails, it
    // reads the build grid's buildable tiles at that early point, so the tile map must already be
    // attached to the grid.
    BuildZoneTable(PlayerPrefController::CurrentMap());
    if (GridBuildSystem* grid = GridBuildSystem::Instance()) {
        grid->InitMap();
    } else {
        engine::Log::Error("MapManager: the island has no build grid");
    }
    if (IsometricPathFinding* paths = IsometricPathFinding::Instance()) {
        paths->InitMap();
    } else {
        engine::Log::Error("MapManager: the island has no walkable grid");
    }
    // The expired event is cleared before the steps below read or change the current island's
    // record. On the event island they then work on what the reset left, and their own changes are
    // not wiped by it.
    ResetEventIsland();
    SetUserProperties();
    CountDayPlayed();
    UnlockProgress();
    RespawnAdsMinerals();
    LogFirstEntry();
    // Saves the changes of the steps above together, among them the first-entry time, which
    // LogFirstEntry sets after RespawnAdsMinerals has made its own save.
    if (DataController* data = Data()) data->SaveData(true);
}

void MapManager::BuildZoneTable(int mapId) {
    // Both containers are emptied first, so a second call replaces the table instead of adding to
    // it. They hold the same facts two ways: zoneData lists cells by zone, zones finds the zone of
    // a cell.
    zones.clear();
    zoneData.clear();
    std::string error;
    if (auto config = LoadZoneConfig(mapId, error)) {
        zoneData = std::move(config->zones);
    } else {
        // The island cannot run without zones: every buildable cell becomes the open zone 0.
        engine::Log::Error("MapManager: " + error + "; the whole island is zone 0");
        // The new zone keeps its default id. Without a build grid or its buildable layer it has no
        // cells, and GetZone then answers -1 everywhere.
        ZoneData whole;
        if (GridBuildSystem* grid = GridBuildSystem::Instance(); grid && grid->buildableTileMap)
            for (const engine::Vector2Int cell : grid->buildableTileMap->TileCells())
                whole.positionsWithin.emplace_back(cell);
        zoneData.push_back(std::move(whole));
    }
    // Counts cells over all zones before inserting: zones of 400 and 250 cells reserve room for
    // 650.
    std::size_t cells = 0;
    for (const ZoneData& zone : zoneData)
        cells += zone.positionsWithin.size();
    zones.reserve(cells); // one table for a whole large island, not a rehash at every doubling
    for (const ZoneData& zone : zoneData)
        for (const auto& cell : zone.positionsWithin)
            zones.emplace(cell, zone.zoneId);
}

void MapManager::ResetEventIsland() {
    const int now = TimeManager::UnixTimeNow();
    const int savedEnd = DataWrapperMap::GetMapEventTimeEnd(kEventIsland);
    // A saved end of 0 means none was recorded, and an end at or after the present means the event
    // still runs. In both cases the saved island is kept.
    if (savedEnd == 0 || savedEnd >= now) return;
    const MapEventData* row = ConfigWrapperMap::GetMapEventDataById(kEventIsland);
    if (row == nullptr) return;
    const double designEnd = Utils::ConvertToUnixTime(Utils::ToDateTime(row->timeEnd, '/', ':', ','));
    // The design table's end must have passed too. With a saved end of 1000 and a present time of
    // 1500, a design end of 2000 keeps the data, while one of 1200 lets the reset go ahead.
    if (designEnd >= now) return;
    if (DataController* data = Data()) data->ResetDataMap(kEventIsland);
}

void MapManager::SetUserProperties() {
    auto& analytics = engine::CloudAnalytics::Current();
    analytics.SetUserProperty("Map", std::to_string(PlayerPrefController::CurrentMap()));
    analytics.SetUserProperty("Level", std::to_string(DataWrapperInfo::Level()));
    // Without a classify controller the level stays 0 and the property is sent as "t0".
    int classify = 0;
    if (auto* players = ManagerContainer::FindManager<PlayerClassifyController>())
        classify = players->GetPlayerClassifyLevel();
    analytics.SetUserProperty("paying_type", "t" + std::to_string(classify));
}

void MapManager::CountDayPlayed() {
    auto& analytics = engine::CloudAnalytics::Current();
    const int now = TimeManager::UnixTimeNow();
    // A stamp of 0 means the first day was not yet recorded. It is set before the subtraction
    // below; otherwise the whole Unix time would count as days since the first day.
    if (DataWrapperInfo::FirstDayTimeStamp() == 0) DataWrapperInfo::SetFirstDayTimeStamp(now);
    // Whole days in single precision, as the figure has always been counted.
    const float days = static_cast<float>(now - DataWrapperInfo::FirstDayTimeStamp()) / 86400.0f;
    // Rounded down: 200,000 seconds after the first stamp is about 2.31 days and is sent as "2".
    // The count runs in spans of 24 hours from that stamp, not by calendar days.
    analytics.SetUserProperty("retent_type", std::to_string(static_cast<int>(std::floor(days))));

    const std::tm today = UtcDate(now);
    // Packs the UTC date into one number, so 5 March 2024 is (124 + 1900) * 10000 + (2 + 1) * 100
    // + 5 = 20240305. The saved list holds these keys, so changing the form would make a day
    // already counted look new.
    const int dayKey = (today.tm_year + 1900) * 10000 + (today.tm_mon + 1) * 100 + today.tm_mday;
    // A reference to the saved list, not a copy: the push_back below is what records the day.
    std::vector<int>& played = DataWrapperInfo::GetAllDayPlayed();
    // Several starts on one UTC date add a single key, so the day count and the retention event go
    // out only at the first of them.
    if (std::find(played.begin(), played.end(), dayKey) == played.end()) {
        played.push_back(dayKey);
        analytics.SetUserProperty("days_played", std::to_string(played.size()));
        AdjustController::LogRetention();
    }
    analytics.SetUserProperty("time_played", std::to_string(DataWrapperInfo::TotalPlayTime() / 60));
}

void MapManager::UnlockProgress() {
    DataWrapperQuest::UnlockNewQuests();
    const MapState* record = DataWrapperInfo::CurrentMap();
    // Cave quests are tied to the island record with id 0; on other islands, or without a record,
    // this step is skipped.
    if (record != nullptr && record->id == 0) DataWrapperQuest::UnlockNewCaveQuests();
    if (PlayerPrefController::CurrentMap() == kEventIsland &&
        !DataWrapperCharacter::IsCharacterUnlocked(CharacterName::Cupid))
        DataWrapperCharacter::UnlockCharacter(static_cast<int>(CharacterName::Cupid));
}

void MapManager::LogFirstEntry() {
    const MapState* record = DataWrapperInfo::CurrentMap();
    // An entry time of 0 marks an island not yet entered. Setting it below is what keeps the join
    // event from being logged again at later starts.
    if (record == nullptr || DataWrapperMap::GetMapInitTimeStamp(record->id) != 0) return;
    DataWrapperMap::SetMapInitTimeStamp(record->id, TimeManager::UnixTimeNow());
    engine::CloudAnalytics::Current().LogEvent("join_map_" + std::to_string(record->id),
                                               {{"level_name", int64_t{DataWrapperInfo::Level()}}});
}

void MapManager::Start() {
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlayMusic(musicClip, true);
    // LoadMap only requests the saved objects. They may still be missing when onLoadMap runs; code
    // that needs them waits for the OnDoneLoadMap message or for HasLoadMap.
    LoadMap();
    if (onLoadMap) onLoadMap();
}

void MapManager::OnDestroy() {
    // Callbacks may subscribe more; each runs once, in the order added.
    for (std::size_t i = 0; i < onDestroy_.size(); ++i) {
        // Taken as a copy because a callback that subscribes another may make the list move its
        // storage, which would destroy the function while it is running.
        auto callback = onDestroy_[i];
        if (callback) callback();
    }
    onDestroy_.clear();
    // Must come before the Instance() test below, which takes an instance still set after this
    // call to be another map.
    SceneService<MapManager>::OnDestroy();
    // A map woken since (in a scene loaded beside this one) keeps the sheet.
    if (Instance() == nullptr) SpriteAtlasLoader::mineralSheet = nullptr;
}

void MapManager::SubscribeOnDestroy(std::function<void()> callback) {
    onDestroy_.push_back(std::move(callback));
}

// ---- Registries ---------------------------------------------------------------------------------

BuildingObject* MapManager::GetBuildingById(const std::string& id) const {
    // A building whose object is gone is skipped even when its id matches, so a later live entry
    // with the same id can still be found.
    for (const auto& entry : buildings_)
        if (BuildingObject* building = entry.Get(); building != nullptr && entry.id() == id) return building;
    return nullptr;
}

GridObject* MapManager::GetBuildingGridObject(const std::string& id) const {
    for (const auto& entry : buildings_)
        if (entry.Get() != nullptr && entry.id() == id) return entry.GetGridObject();
    return nullptr;
}

std::vector<BuildingObject*> MapManager::GetAllBuildingOnMap() const {
    return Live(buildings_);
}

void MapManager::SubscribeBuilding(RegisteredObject<BuildingObject> building) {
    // Subscribing the same building twice has no effect. The test reads the pointer before the
    // entry is moved into the list.
    if (building.IsSet() && !Contains(buildings_, building.Pointer()))
        buildings_.push_back(std::move(building));
}

void MapManager::SubscribeFarm(RegisteredObject<Farm> farm) {
    // No search for an earlier entry is made here, so a farm is to be subscribed once; a second
    // call would list it twice.
    if (farm.IsSet()) farms_.push_back(std::move(farm));
}

void MapManager::SubscribeAnimal(RegisteredObject<Animal> animal) {
    if (animal.IsSet() && !Contains(animals_, animal.Pointer())) animals_.push_back(std::move(animal));
}

std::vector<Animal*> MapManager::GetAllAnimalById(const std::string& id) const {
    std::vector<Animal*> result;
    for (const auto& entry : animals_)
        if (Animal* animal = entry.Get(); animal != nullptr && entry.id() == id) result.push_back(animal);
    return result;
}

void MapManager::SubscribeDecoration(RegisteredObject<Decoration> decoration) {
    if (decoration.IsSet() && !Contains(decorations_, decoration.Pointer()))
        decorations_.push_back(std::move(decoration));
}

void MapManager::UnsubscribeDecoration(Decoration* decoration) {
    // Call it while the decoration is still alive: once the object is gone its entry gives null
    // and no longer matches the pointer. Passing null would drop the entries of dead decorations.
    std::erase_if(decorations_, [decoration](const auto& entry) { return entry.Get() == decoration; });
}

std::vector<Decoration*> MapManager::GetAllDecorOnMapById(const std::string& id) const {
    std::vector<Decoration*> result;
    for (const auto& entry : decorations_)
        if (Decoration* decoration = entry.Get(); decoration != nullptr && entry.id() == id)
            result.push_back(decoration);
    return result;
}

std::vector<Decoration*> MapManager::GetAllDecorOnMap() const {
    return Live(decorations_);
}

std::vector<Animal*> MapManager::GetAllAnimalOnMap() const {
    return Live(animals_);
}

std::vector<Farm*> MapManager::GetAllFarmOnMap() const {
    return Live(farms_);
}

void MapManager::SubscribeMineral(engine::Vector2Int cell, RegisteredObject<Mineral> mineral) {
    if (!mineral.IsSet()) return;
    // A mineral is kept in two tables, by cell and by id. The cell table holds one entry per cell,
    // so a newcomer replaces the earlier one there, while the list by id is only added to.
    minerals_[cell] = mineral;
    // The list is looked up by id before push_back moves the entry into it, so the id is still
    // intact when read. The copy for the cell table had to be made before this move.
    mineralsById_[mineral.id()].push_back(std::move(mineral));
}

void MapManager::UnsubscribeMineral(engine::Vector2Int cell) {
    auto it = minerals_.find(cell);
    if (it == minerals_.end()) return;
    // The object's pointer finds its entry in the list by id. If the object is already gone only
    // the cell entry is removed; the dead entry left in the other list is skipped by the getters.
    if (Mineral* mineral = it->second.Get()) {
        if (auto list = mineralsById_.find(it->second.id()); list != mineralsById_.end()) {
            auto& entries = list->second;
            auto found = std::find_if(entries.begin(), entries.end(),
                                      [mineral](const auto& entry) { return entry.Get() == mineral; });
            if (found != entries.end()) entries.erase(found);
        }
    }
    // Erased last, since the steps above still read the object and the id through this iterator.
    minerals_.erase(it);
}

Mineral* MapManager::GetMineral(engine::Vector2Int cell) const {
    auto it = minerals_.find(cell);
    // Null covers both a cell with no entry and an entry whose mineral is gone.
    return it == minerals_.end() ? nullptr : it->second.Get();
}

std::vector<Mineral*> MapManager::GetAllMinerals() const {
    std::vector<Mineral*> result;
    for (const auto& [id, entries] : mineralsById_)
        for (const auto& entry : entries)
            if (Mineral* mineral = entry.Get()) result.push_back(mineral);
    return result;
}

std::optional<std::vector<Mineral*>> MapManager::GetMineralsById(const std::string& id) const {
    auto it = mineralsById_.find(id);
    // No value means no mineral with this id was ever subscribed. Lists are kept when their last
    // mineral leaves, so an id known earlier gives an empty vector instead.
    if (it == mineralsById_.end()) return std::nullopt;
    return Live(it->second);
}

void MapManager::SubscribeBridge(Bridge* bridge) {
    if (bridge != nullptr && !Contains(bridges_, bridge)) bridges_.emplace_back(bridge);
}

Bridge* MapManager::GetBridge(const std::string& id) const {
    for (Bridge* bridge : Live(bridges_))
        if (bridge->id == id) return bridge;
    return nullptr;
}

bool MapManager::FindSource(const std::string& id) {
    // Ids shorter than two characters are refused before either search.
    if (id.size() < 2) return false;
    // A bridge needs nothing above the world: the arrow goes to it.
    if (id.starts_with("br")) {
        Bridge* bridge = GetBridge(id);
        ArrowFind* arrow = ArrowFind::Instance();
        if (bridge == nullptr || arrow == nullptr) return false;
        arrow->Show(bridge);
        return true;
    }
    // Everything but a bridge is left to the navigator, including building ids such as "b_02",
    // which do not start with "br". Without a navigator nothing is found.
    return sourceNavigator && sourceNavigator->FindSource(*this, id);
}

// ---- Zones --------------------------------------------------------------------------------------

int MapManager::GetZone(engine::Vector2Int cell) const {
    auto it = zones.find(cell);
    // -1 stands for a cell outside every zone. Callers that use the result as an index or in an id
    // must test for it first.
    return it == zones.end() ? -1 : it->second;
}

bool MapManager::IsZoneUnlock(engine::Vector2Int cell) const {
    const int zone = GetZone(cell);
    if (zone < 0) return false;
    // A zone is open when the bridge named after it is unlocked: on island 3, a cell of zone 4
    // looks up "br_3_4". A missing record means locked, and zone 0 gets no exception, so it needs
    // an unlocked record too.
    const BridgeState* bridge = DataWrapperBridge::GetBridgeState(
        "br_" + std::to_string(PlayerPrefController::CurrentMap()) + "_" + std::to_string(zone));
    return bridge != nullptr && bridge->isUnlocked;
}

bool MapManager::IsZoneBuildable(engine::Vector2Int cell) const {
    const int zone = GetZone(cell);
    // A cell outside every zone has zone -1, which passes unless -1 itself is listed. A true
    // result therefore does not show that the cell lies in a zone; GetZone tells that.
    return std::find(unbuildableZones.begin(), unbuildableZones.end(), zone) == unbuildableZones.end();
}

void MapManager::AddPosToZone(engine::Vector2Int cell, int zone) {
    // emplace leaves an existing entry alone, so a cell that already has a zone keeps it.
    zones.emplace(cell, zone);
}

bool MapManager::AreZonesAdjancent(int zone1, int zone2) const {
    // A zone counts as adjacent to itself even if it has no record.
    if (zone1 == zone2) return true;
    for (const ZoneAdjancent& record : zoneAdjancents) {
        if (record.zoneId != zone1) continue;
        // Only the zone's first record counts.
        const auto& listed = record.adjancentZones;
        // Looks in one direction only. If zone 1 lists 2 but zone 2 does not list 1, then (1, 2)
        // is true and (2, 1) is false, so the order of the arguments matters.
        return std::find(listed.begin(), listed.end(), zone2) != listed.end();
    }
    return false;
}

engine::Vector2Int MapManager::GetNearestAnchorPos(engine::Vector2Int cell) {
    const int zone = GetZone(cell);
    // Tested before the cast below, which would turn -1 into a huge index.
    if (zone < 0) return kNoAnchor;
    const auto index = static_cast<std::size_t>(zone);
    // The zone id is the index into the anchor list, so the anchors must stay in zone order, with
    // a place kept for a zone that has none. An id past the end is treated like a missing anchor.
    engine::GameObject* anchor = index < pathFinderAnchors.size() ? pathFinderAnchors[index].Get() : nullptr;
    GridBuildSystem* grid = GridBuildSystem::Instance();
    if (anchor == nullptr || grid == nullptr) {
        engine::Log::Error("MapManager: zone " + std::to_string(zone) + " has no path-finder anchor");
        return kNoAnchor;
    }
    const engine::Vector2Int at = grid->WorldToCell(anchor->transform().position());
    IsometricPathFinding* paths = IsometricPathFinding::Instance();
    // Without a path-finder the anchor's cell is returned unchecked, as there is nothing to search
    // with.
    if (paths == nullptr || paths->IsTileMoveable(at)) return at;
    engine::Vector2Int free = at;
    // A failed search may have written to the output, so it is set back to the anchor's own cell.
    // The result can then be a cell that is not moveable.
    if (!paths->FindEmptyPosition(at, {1, 1}, 30, free)) free = at;
    // The anchor stays on a free cell for later calls.
    anchor->transform().SetPosition(grid->gridLayout ? grid->gridLayout->GetCellCenterWorld(free)
                                                     : grid->CellToWorld(free));
    return free;
}

bool MapManager::HasMapCompleted(int mapId) {
    const MapData* row = ConfigWrapperMap::GetMapDataById(mapId);
    if (row == nullptr) return false;
    // A known island without a final quest counts as completed; an unknown id was answered with
    // false above.
    return row->finalQuest.empty() || DataWrapperQuest::IsQuestCompleted(row->finalQuest);
}

CountObject* MapManager::GetMineralAdsCooldown(const std::string& adsName) {
    MapState* record = DataWrapperInfo::CurrentMap();
    if (record == nullptr) return nullptr;
    // Returns a pointer into the saved record itself, so writing through it changes the save's
    // data. Do not hold it across an addition to the list, which may move the entries.
    for (CountObject& stamp : record->mineralAdsInitTimeStamp)
        if (stamp.id == adsName) return &stamp;
    return nullptr;
}

// ---- The daily ad minerals ----------------------------------------------------------------------

void MapManager::RespawnAdsMinerals() {
    // The minerals are grouped by the ad that governs them. Each ad setting then draws at random,
    // at most once per UTC day, which of its minerals can be harvested; the rest are marked as
    // harvested now.
    std::map<std::string, std::vector<IAdMinerals::AdMineral>> groups;
    GridBuildSystem* grid = GridBuildSystem::Instance();
    if (grid != nullptr && grid->templateTileMap && adMinerals) {
        for (IAdMinerals::AdMineral& mineral : adMinerals->LaidOutUnder(grid->templateTileMap.Get()))
            groups[mineral.adsName].push_back(std::move(mineral));
    }
    auto* players = ManagerContainer::FindManager<PlayerClassifyController>();
    AdsController* ads = AdsController::Instance();
    const int now = TimeManager::UnixTimeNow();
    const std::tm today = UtcDate(now);
    if (players != nullptr) {
        for (const AdsSetting& setting : players->GetAdsSettings().adsSettings) {
            auto group = groups.find(setting.adsName);
            const int watched = ads != nullptr ? ads->GetAdsCount(setting.adsName) : 0;
            // When the ad has been watched as often as its quota allows, its whole group is
            // switched off and no draw is made. This is tested before the daily stamp, so it also
            // applies at later starts of the same day.
            if (watched >= setting.adsQuota && group != groups.end()) {
                for (const IAdMinerals::AdMineral& mineral : group->second)
                    mineral.deactivate();
                continue;
            }
            CountObject* stamp = GetMineralAdsCooldown(setting.adsName);
            if (stamp != nullptr) {
                const std::tm day = UtcDate(stamp->count);
                // Compares calendar days, not elapsed hours: a stamp from 23:50 UTC allows a new
                // draw at 00:10. On the same day the earlier draw stands, so restarting the island
                // does not pick again.
                if (day.tm_year == today.tm_year && day.tm_yday == today.tm_yday) continue;
            }
            // Leaves without writing a stamp, so a later start on the same day can still draw if
            // the minerals are then laid out.
            if (group == groups.end()) continue;
            std::vector<IAdMinerals::AdMineral>& remaining = group->second;
            // Limited by both the quota and the group: a quota of 3 with 5 minerals readies 3,
            // with 2 minerals it readies 2. A negative quota counts as 0. The list thus still has
            // an entry at each draw.
            const int ready = std::min(std::max(setting.adsQuota, 0), static_cast<int>(remaining.size()));
            for (int i = 0; i < ready; ++i) {
                const auto pick = static_cast<std::size_t>(
                    engine::Random::Instance().Range(0, static_cast<int32_t>(remaining.size())));
                // Clearing the harvest time makes the mineral ready. A cell without a saved state
                // is left as it is, but still uses up one of the picks.
                if (ResourceState* state = DataWrapperResource::GetResourceState(remaining[pick].cell))
                    state->timeStampHarvest = 0;
                // Removing the pick keeps it from being drawn twice and leaves in the list just
                // the minerals that are to be on cooldown.
                remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(pick));
            }
            for (const IAdMinerals::AdMineral& mineral : remaining)
                DataWrapperResource::SetResourceHarvestTimestamp(mineral.cell);
            // The pointer found above is still good, as nothing has been added to the stamp list
            // since. An ad without a stamp gets its first one here, if there is an island record.
            if (stamp != nullptr) {
                stamp->count = now;
            } else if (MapState* record = DataWrapperInfo::CurrentMap()) {
                record->mineralAdsInitTimeStamp.push_back(CountObject(setting.adsName, now));
            }
        }
    }
    if (DataController* data = Data()) data->SaveData(true);
}

// ---- Loading the saved objects ------------------------------------------------------------------

void MapManager::Spawn(const std::string& templateId, const engine::WeakRef<engine::GameObject>& parent,
                       std::string label, std::function<void(engine::GameObject*)> done) {
    // Labels only serve the report in Fallback and are kept when LoadMap has turned recording on.
    // Counting in gridObjectLoaded is the caller's part; this method sees to the matching decrease
    // through Completed.
    if (recordSpawns_) objectsToSpawn_.insert(label);
    if (templateId.empty() || !engine::Engine::Current().HasTemplate(templateId)) {
        // Saved ids come from files and cloud copies: only the catalogue's own templates are made.
        engine::Log::Error("MapManager: no template for the saved object \"" + templateId +
                           "\"; not created");
        engine::WeakRef<MapManager> self(this);
        // A refused template reports like a finished request: Completed first, then done with
        // null. Without it the caller's count would never come down and ConfirmLoadmap would go on
        // waiting.
        ManagerExtension::DelayInvoke(
            this,
            [self, label, done] {
                if (MapManager* map = self.Get()) map->Completed(label);
                done(nullptr);
            },
            0);
        return;
    }
    auto request = engine::RemoteContent::Current().Instantiate(templateId, parent.Get());
    engine::WeakRef<MapManager> self(this);
    request->OnCompleted(
        [self, label, done](const engine::ContentRequest<engine::WeakRef<engine::GameObject>>& r) {
            if (self.Get() == nullptr) return; // the island went first
            // Runs for a failed request as well, so one bad download does not hold up the load.
            // The callback then gets null and must cope with it.
            self->Completed(label);
            done(r.succeeded() ? r.result().Get() : nullptr);
        });
}

void MapManager::Completed(const std::string& label) {
    // Each object counted in LoadMap must get here exactly once; a missed call leaves
    // ConfirmLoadmap waiting until Fallback makes the announcement.
    --gridObjectLoaded;
    objectsToSpawn_.erase(label);
}

void MapManager::LoadMap() {
    // Despite its name, this is the number of requested objects still to arrive. LoadMap raises
    // it, Completed lowers it and ConfirmLoadmap waits for it to reach 0.
    gridObjectLoaded = 0;
    recordSpawns_ = FirebaseServiceController::isTester;
    objectsToSpawn_.clear();
    std::set<std::string> seen;
    engine::WeakRef<MapManager> self(this);

    MapState* record = DataWrapperInfo::CurrentMap();
    if (!savedObjects) {
        engine::Log::Error("MapManager: nothing restores the saved objects; the island shows none");
    } else if (record == nullptr) {
        // The buildings laid out in the scene are still placed.
        savedObjects->PlaceSceneBuildings(*this);
        engine::Log::Error("MapManager: no island record to load");
    } else {
        // The buildings laid out in the scene: at this point the only ones.
        std::set<std::string> seen = savedObjects->PlaceSceneBuildings(*this);
        // Each saved object is checked against its kind, the grid and the cells already taken before
        // anything is made of it; a refused one is logged and stays in the save as it is. Animals roam, and
        // a pile may lie on a mineral's cell (it takes the mineral's place), so piles only exclude piles.
        std::unordered_set<engine::Vector2Int> claimed;
        std::unordered_set<engine::Vector2Int> piles;
        const GridBuildSystem* grid = GridBuildSystem::Instance();
        // Tests run in the order kind, grid, overlap, and the inserts sit in the last one, so a
        // record refused earlier takes no cell. If two decorations are saved at (4, 7), the first
        // claims it and the second is refused, while loot at (4, 7) is still accepted. Without a
        // grid every record is refused.
        auto accept = [&](SavedKind kind, const std::string& id, engine::Vector2Int cell) {
            std::string why;
            if (!IsOfKind(kind, id)) {
                why = "it is not a " + std::string(KindName(kind));
            } else if (grid == nullptr || !grid->extent().Contains(cell)) {
                why = "it lies off the grid";
            } else if (kind == SavedKind::Loot
                           ? !piles.insert(cell).second
                           : kind != SavedKind::Animal &&
                                 (!grid->GetAllObjectAtTile(cell).empty() || !claimed.insert(cell).second)) {
                why = "it overlaps another object";
            }
            if (why.empty()) return true;
            engine::Log::Error("MapManager: the saved " + std::string(KindName(kind)) + " \"" + id +
                               "\" at " + CellLabel(cell) + " is refused: " + why +
                               "; it stays in the save unchanged");
            return false;
        };
        for (const BuildingState& state : record->buildingStates) {
            // Skips, without a log entry, records with a negative level and ids already placed,
            // whether by the scene or by an earlier record.
            if (state.level < 0 || seen.contains(state.id)) continue;
            if (!accept(SavedKind::Building, state.id, state.position)) continue;
            // Marked only after acceptance, so a refused record does not block a later one with
            // the same id.
            seen.insert(state.id);
            ++gridObjectLoaded;
            // The callback owns a copy of the id, since the record's list may have changed by the
            // time the object arrives. The other kinds capture their whole state for the same
            // reason.
            const std::string id = state.id;
            Spawn(id, buildingParent, id, [self, id](engine::GameObject* object) {
                if (MapManager* map = self.Get()) map->savedObjects->RestoreBuilding(*map, object, id);
            });
        }
        // The remaining kinds are counted here and added after their loop. A completion during the
        // loop would only take gridObjectLoaded too low for a moment; the sum is right before
        // ConfirmLoadmap first reads it.
        int spawned = 0;
        for (const AnimalState& state : record->animalStates) {
            if (!accept(SavedKind::Animal, state.id, state.position)) continue;
            ++spawned;
            Spawn(state.id, animalParent, state.id, [self, state](engine::GameObject* object) {
                if (MapManager* map = self.Get()) map->savedObjects->RestoreAnimal(*map, object, state);
            });
        }
        gridObjectLoaded += spawned;
        spawned = 0;
        for (const FarmState& state : record->farmStates) {
            if (!accept(SavedKind::Farm, "b_01", state.position)) continue;
            ++spawned;
            // Every plot uses the same template, so the index in the label, as in "b_01_3", is
            // what tells one from another in the report.
            Spawn("b_01", farmParent, "b_01_" + std::to_string(state.index),
                  [self, state](engine::GameObject* object) {
                      if (MapManager* map = self.Get()) map->savedObjects->RestoreFarm(*map, object, state);
                  });
        }
        gridObjectLoaded += spawned;
        spawned = 0;
        for (const LootState& state : record->loots) {
            if (!accept(SavedKind::Loot, state.id, state.position)) continue;
            ++spawned;
            Spawn(state.id, lootParent, "Loot_" + CellLabel(state.position),
                  [self, state](engine::GameObject* object) {
                      if (MapManager* map = self.Get()) map->savedObjects->RestoreLoot(object, state);
                  });
        }
        gridObjectLoaded += spawned;
        spawned = 0;
        for (const DecorationState& state : record->decoration) {
            if (!accept(SavedKind::Decoration, state.id, state.position)) continue;
            ++spawned;
            Spawn(state.id, decorationParent, "Decor_" + CellLabel(state.position),
                  [self, state](engine::GameObject* object) {
                      if (MapManager* map = self.Get()) map->savedObjects->RestoreDecoration(object, state);
                  });
        }
        gridObjectLoaded += spawned;
    }

    // Started after all the loops; earlier it could see 0 while objects were still to be requested
    // and announce the island too soon.
    StartCoroutine(ConfirmLoadmap());
    // Runs beside ConfirmLoadmap, so a request that never completes cannot keep the island from
    // being announced.
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (MapManager* map = self.Get()) map->Fallback();
        },
        kFallbackDelay);
}

engine::Routine MapManager::ConfirmLoadmap() {
    // With nothing left to arrive there would be no wait at all, so this pause keeps the
    // announcement from going out at once. An island without saved objects takes this way.
    if (gridObjectLoaded == 0) co_await engine::WaitSecondsRealtime{kEmptyLoadWait};
    while (gridObjectLoaded > 0)
        co_await engine::WaitFrames{1};
    SendDoneLoadMap();
}

void MapManager::Fallback() {
    // The labels are recorded for testers only, so for other players this set is empty and nothing
    // is logged, even when objects are missing.
    if (!objectsToSpawn_.empty()) {
        std::string labels;
        for (const std::string& label : objectsToSpawn_)
            labels += label + ", ";
        engine::Log::Error("Some addressable async loading doesn't complete. List as below\n");
        engine::Log::Error(labels);
    }
    // Announces the island with whatever has arrived, unless ConfirmLoadmap has done so already.
    if (!HasLoadMap) SendDoneLoadMap();
}

void MapManager::SendDoneLoadMap() {
    // Set before the message goes out, so a listener that checks the flag while handling it sees
    // true. It is set even when there is no message bus.
    HasLoadMap = true;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnDoneLoadMap>());
}

} // namespace game
