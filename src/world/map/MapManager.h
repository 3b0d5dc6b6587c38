// The service object of an island scene: builds the island when the scene comes up (zone table, grids,
// the daily bookkeeping, the map objects of the island's saved record, created from their templates),
// tells the game when the island is ready (`OnDoneLoadMap`, `HasLoadMap`), keeps the registries of the
// island's map objects, and runs the teardown callbacks others register. The kinds of map objects stand above
// the world: the map manager restores, finds and registers them through the faces in `ISavedObjectRestorer`,
// `IAdMinerals`, `ISourceNavigator` and `RegisteredObject`, which the island's builder and the kinds fill in.
#pragma once

#include "core/container/SceneService.h"
#include "data/records/saved/CountObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/math/Vector2Int.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "world/map/IAdMinerals.h"
#include "world/map/ISavedObjectRestorer.h"
#include "world/map/ISourceNavigator.h"
#include "world/map/MapLayout.h"
#include "world/map/RegisteredObject.h"
#include "world/map/ZoneConfig.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class Animal;
class Bridge;
class BuildingObject;
class Decoration;
class Farm;
class GridObject;
class Mineral;

class MapManager : public SceneService<MapManager> {
public:
    // Islands up to this one show the shared mineral pictures, not a sheet of their own.
    static constexpr int LAST_SHARED_PICTURES_ISLAND = 2;

    // Set by the island's builder.
    std::vector<engine::WeakRef<engine::GameObject>> pathFinderAnchors; // one per zone, by zone id
    std::string mineralMetaTexture; // the island's mineral picture sheet; also what SpriteAtlasLoader reads
    std::vector<int> unbuildableZones;
    engine::AudioClipPtr musicClip;
    std::function<void()> onLoadMap;
    std::vector<ZoneAdjancent> zoneAdjancents;
    // The parents the saved objects are created under, by kind.
    engine::WeakRef<engine::GameObject> buildingParent;
    engine::WeakRef<engine::GameObject> animalParent;
    engine::WeakRef<engine::GameObject> farmParent;
    engine::WeakRef<engine::GameObject> lootParent;
    engine::WeakRef<engine::GameObject> decorationParent;
    // The kinds' parts in loading the island, finding the ad minerals and the "find" navigator. Without a
    // restorer the saved objects are not created; without a navigator only bridges are found.
    std::unique_ptr<ISavedObjectRestorer> savedObjects;
    std::unique_ptr<IAdMinerals> adMinerals;
    std::unique_ptr<ISourceNavigator> sourceNavigator;

    // The zone table: the zone of every cell that lies in a zone, and the zones as the sheet lists them.
    std::unordered_map<engine::Vector2Int, int> zones;
    std::vector<ZoneData> zoneData;

    bool HasLoadMap = false;
    // Map objects whose creation has not completed yet.
    int gridObjectLoaded = 0;

    // After the grids, before the objects laid out in the scene wake.
    int ExecutionOrder() const override { return 100; }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SubscribeOnDestroy(std::function<void()> callback);

    // The registrations take the kind's pointer (a RegisteredObject is made from it at the call).
    BuildingObject* GetBuildingById(const std::string& id) const;
    // The same building as the build grid knows it.
    GridObject* GetBuildingGridObject(const std::string& id) const;
    std::vector<BuildingObject*> GetAllBuildingOnMap() const;
    void SubscribeBuilding(RegisteredObject<BuildingObject> building);
    void SubscribeFarm(RegisteredObject<Farm> farm);
    int GetFarmCount() const { return static_cast<int>(farms_.size()); }
    void SubscribeAnimal(RegisteredObject<Animal> animal);
    std::vector<Animal*> GetAllAnimalById(const std::string& id) const;
    void SubscribeDecoration(RegisteredObject<Decoration> decoration);
    void UnsubscribeDecoration(Decoration* decoration);
    std::vector<Decoration*> GetAllDecorOnMapById(const std::string& id) const;
    // Every live one, in registration order.
    std::vector<Decoration*> GetAllDecorOnMap() const;
    std::vector<Animal*> GetAllAnimalOnMap() const;
    std::vector<Farm*> GetAllFarmOnMap() const;
    void SubscribeMineral(engine::Vector2Int cell, RegisteredObject<Mineral> mineral);
    void UnsubscribeMineral(engine::Vector2Int cell);
    Mineral* GetMineral(engine::Vector2Int cell) const;
    // The registered minerals by id, each id's in the order they were registered.
    std::vector<Mineral*> GetAllMinerals() const;
    // The live registered minerals of the id in registration order; none when the id was never registered
    // (an id whose minerals have all gone answers an empty list).
    std::optional<std::vector<Mineral*>> GetMineralsById(const std::string& id) const;
    void SubscribeBridge(Bridge* bridge);
    Bridge* GetBridge(const std::string& id) const;
    const std::vector<engine::WeakRef<Bridge>>& bridges() const { return bridges_; }

    // Zones. A cell in no zone has zone -1.
    int GetZone(engine::Vector2Int cell) const;
    // Whether the bridge "br_<island>_<zone>" of the cell's zone is unlocked; false in no zone.
    bool IsZoneUnlock(engine::Vector2Int cell) const;
    bool IsZoneBuildable(engine::Vector2Int cell) const;
    // Adds the cell to the zone unless it already has one.
    void AddPosToZone(engine::Vector2Int cell, int zone);
    bool AreZonesAdjancent(int zone1, int zone2) const;
    // The anchor cell of the cell's zone, moved to the nearest free cell when it is taken;
    // (-100000, -1000) in no zone.
    engine::Vector2Int GetNearestAnchorPos(engine::Vector2Int cell);
    static constexpr engine::Vector2Int kNoAnchor{-100000, -1000};

    static bool HasMapCompleted(int mapId);
    // The first daily stamp of the island's ad placement; none when there is none.
    static CountObject* GetMineralAdsCooldown(const std::string& adsName);
    // Makes a daily quota of each ad placement's minerals ready and holds the rest back.
    void RespawnAdsMinerals();
    // Creates the island's saved objects from their templates, then announces the loaded island.
    void LoadMap();

    // The "find" buttons' navigator: by the kind prefix of the id the player lacks, points the find arrow at
    // a source on this island or opens the panel where it is obtained. Whether the arrow found a source (the
    // kinds that only open a panel answer as the table of kinds in ui/map/SourceNavigator.cpp says). A
    // bridge ("br") is found here; the other kinds go to `sourceNavigator`.
    bool FindSource(const std::string& id);

    // The labels of the objects still being created, kept on play-test devices.
    const std::set<std::string>& objectsToSpawn() const { return objectsToSpawn_; }

    // The delay of the announcement when nothing is pending, and of the fallback.
    static constexpr double kEmptyLoadWait = 0.5;
    static constexpr float kFallbackDelay = 7.0f;

private:
    void BuildZoneTable(int mapId);
    void ResetEventIsland();
    void SetUserProperties();
    void CountDayPlayed();
    void UnlockProgress();
    void LogFirstEntry();
    // Asks for one object of `templateId` under `parent`; `done` gets the created root (none when it
    // failed). Ids outside the template catalogue are refused.
    void Spawn(const std::string& templateId, const engine::WeakRef<engine::GameObject>& parent,
               std::string label, std::function<void(engine::GameObject*)> done);
    void Completed(const std::string& label);
    engine::Routine ConfirmLoadmap();
    void Fallback();
    void SendDoneLoadMap();

    std::vector<std::function<void()>> onDestroy_;
    std::vector<RegisteredObject<Animal>> animals_;
    std::vector<RegisteredObject<Farm>> farms_;
    std::vector<RegisteredObject<BuildingObject>> buildings_; // insertion order: cycling depends on it
    std::vector<RegisteredObject<Decoration>> decorations_;
    std::unordered_map<engine::Vector2Int, RegisteredObject<Mineral>> minerals_;
    std::map<std::string, std::vector<RegisteredObject<Mineral>>> mineralsById_;
    std::vector<engine::WeakRef<Bridge>> bridges_;
    std::set<std::string> objectsToSpawn_;
    bool recordSpawns_ = false;
};

} // namespace game
