// The where-to-get-it navigator behind every "find" button: by the kind prefix of the id the player lacks,
// the find arrow points at a source on this island, or the panel where the thing is obtained opens (the build
// menu on a tab, the inventory, the island list, the quest list).
#include "ui/map/SourceNavigator.h"

#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperStorage.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/sheets/BuildingData.h"
#include "data/records/sheets/MaterialData.h"
#include "data/records/sheets/ResourceData.h"
#include "data/records/sheets/SpecialItemData.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "data/tables/ConfigWrapperItem.h"
#include "data/tables/ConfigWrapperResource.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/GameObject.h"
#include "engine/world2d/Camera.h"
#include "objects/animals/Animal.h"
#include "objects/buildings/BuildingObject.h"
#include "objects/buildings/CaveQuestTable.h"
#include "objects/buildings/Obstacle.h"
#include "objects/decorations/Decoration.h"
#include "objects/farms/Farm.h"
#include "objects/minerals/Mineral.h"
#include "progression/islands/MapPopup.h"
#include "progression/orders/OrderSourceObject.h"
#include "progression/quests/QuestPanel.h"
#include "progression/quests/QuestZoneComplete.h"
#include "ui/panels/buildmenu/BuildingUI.h"
#include "ui/panels/buildmenu/TabBuilding.h"
#include "ui/panels/inventory/InventoryUI.h"
#include "world/camera/CameraController.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterController.h"
#include "world/harvest/ArrowFind.h"
#include "world/map/MapManager.h"
#include "world/pathfinding/IsometricPathFinding.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

namespace game {

namespace {

constexpr int kHomeIsland = 1;
constexpr const char* kFarmPlot = "b_01";
// How far above an order source and a decoration the arrow stands; a quest zone gets it at its own position.
constexpr float kAboveObject = 2.0f;

bool OnHomeIsland() {
    return PlayerPrefController::CurrentMap() == kHomeIsland;
}

Character* CharacterOf(CharacterName name) {
    CharacterController* controller = CharacterController::Instance();
    return controller != nullptr ? controller->GetCharacter(name) : nullptr;
}

constexpr engine::Vector3 kUp{0, 1, 0};

// The arrow over a map object, at the height of its kind, and the camera on it.
void ShowOn(ArrowFind& arrow, Mineral* mineral) {
    arrow.Show(mineral->GetUpperSpriteBound() + kUp * 0.5f, mineral->gameObject(), kUp);
}
void ShowOn(ArrowFind& arrow, BuildingObject* building) {
    arrow.Show(building->gameObject()->transform().position() + kUp * 2.5f, building->gameObject(),
               kUp * 1.5f);
}
void ShowOn(ArrowFind& arrow, Animal* animal) {
    arrow.Show(animal->gameObject()->transform().position() + kUp * 2.0f, animal->gameObject(), kUp);
}
void ShowOn(ArrowFind& arrow, Farm* farm) {
    arrow.Show(farm->gameObject()->transform().position() + kUp * 2.0f, farm->gameObject(), kUp);
}

// The arrow on a map object; false when there is no object or no arrow in the scene.
template <class T> bool Point(T* target) {
    ArrowFind* arrow = ArrowFind::Instance();
    if (target == nullptr || arrow == nullptr) return false;
    ShowOn(*arrow, target);
    return true;
}

bool PointAbove(engine::GameObject* object, float offset) {
    ArrowFind* arrow = ArrowFind::Instance();
    if (object == nullptr || arrow == nullptr) return false;
    arrow->Show(object, offset);
    return true;
}

// Island 1 is where everything is built; elsewhere the island list points the player home.
void PointHome() {
    if (MapPopup* islands = MapPopup::Instance()) islands->PointToIsland(kHomeIsland);
}

void OpenBuildMenu(int tab) {
    if (BuildingUI* menu = BuildingUI::Instance()) menu->Show(tab);
}

// The build menu on its building tab with the pointing hand on the building's card.
void HandOnBuilding(const std::string& buildingId) {
    BuildingUI* menu = BuildingUI::Instance();
    if (menu == nullptr) return;
    menu->Show(BuildingUI::TAB_BUILDING);
    const auto tab = static_cast<std::size_t>(BuildingUI::TAB_BUILDING);
    engine::GameObject* page = tab < menu->uiGroups.size() ? menu->uiGroups[tab].tab.Get() : nullptr;
    if (auto* buildings = page != nullptr ? page->GetComponent<TabBuilding>() : nullptr)
        buildings->ShowHandAtBuilding(buildingId);
}

// A building that is not on the island: on island 1 the hand on its card when the menu offers it,
// elsewhere the way home.
void BuildingNotOnIsland(const std::string& buildingId) {
    if (!OnHomeIsland()) {
        PointHome();
        return;
    }
    const BuildingData* row = ConfigWrapperBuilding::GetBuildingData(buildingId, 1);
    if (row != nullptr && row->buildable) HandOnBuilding(buildingId);
}

// The square of the distance in x and y only: enough to compare.
float SquaredDistanceXY(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The first of the smallest by the measure; none for an empty list.
template <class T, class Measure> T* Smallest(const std::vector<T*>& list, Measure measure) {
    T* best = nullptr;
    float bestValue = std::numeric_limits<float>::infinity();
    for (T* entry : list) {
        const float value = measure(entry);
        if (best == nullptr || value < bestValue) {
            best = entry;
            bestValue = value;
        }
    }
    return best;
}

// The first plot where the plant grows.
Farm* PlotGrowing(const std::vector<Farm*>& plots, const std::string& plantId) {
    for (Farm* plot : plots)
        if (plot->HasPlant() && plot->PlantId() == plantId) return plot;
    return nullptr;
}

// The mineral nearest to a character in straight 3-D distance; the first of the list without one.
Mineral* NearestTo(const std::vector<Mineral*>& minerals, const Character* character) {
    if (character == nullptr) return minerals.empty() ? nullptr : minerals.front();
    const engine::Vector3 at = character->gameObject()->transform().position();
    return Smallest(minerals, [at](Mineral* mineral) {
        return engine::Vector3::Distance(mineral->gameObject()->transform().position(), at);
    });
}

// The mineral nearest to the own character of the list's first mineral.
Mineral* NearestToFirstsCharacter(const std::vector<Mineral*>& minerals) {
    if (minerals.empty()) return nullptr;
    return NearestTo(minerals, CharacterOf(minerals.front()->mainCharacter));
}

// A mineral the player may harvest now: its level and quest are reached and its own character can walk
// to a cell next to it.
bool IsEligible(Mineral* mineral) {
    const ResourceData* row = mineral->Data();
    if (row == nullptr) return false;
    if (DataWrapperInfo::Level() < row->unlockLevel) return false;
    if (!DataWrapperQuest::IsQuestCompleted(row->unlockQuest)) return false;
    Character* own = CharacterOf(mineral->mainCharacter);
    return own != nullptr && own->CanMoveTo(mineral->area.AllPositionNextTo());
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.starts_with(prefix);
}

// The minerals of the main character's zone (near) and of its open neighbour zones (side), each in order of
// the distance between the mineral and its own character; equal distances keep the registration order.
class ZoneLists {
public:
    ZoneLists(const MapManager& map, const std::vector<Mineral*>& minerals) {
        Character* main = CharacterOf(CharacterName::Karl);
        if (main == nullptr) return;
        const int current = map.GetZone(main->CellPos());
        if (current < 0) return; // standing in no zone
        const ZoneAdjancent* neighbours = nullptr;
        for (const ZoneAdjancent& entry : map.zoneAdjancents)
            if (entry.zoneId == current) neighbours = &entry;
        for (Mineral* mineral : minerals) {
            const engine::Vector2Int cell = mineral->CurrentCellPos();
            const int zone = map.GetZone(cell);
            if (zone < 0) continue;
            if (zone == current) {
                near.push_back(mineral);
            } else if (neighbours != nullptr &&
                       std::find(neighbours->adjancentZones.begin(), neighbours->adjancentZones.end(),
                                 zone) != neighbours->adjancentZones.end() &&
                       map.IsZoneUnlock(cell)) {
                side.push_back(mineral);
            }
        }
        SortByDistance(near);
        SortByDistance(side);
    }

    // The first eligible mineral of the near list, then of the side list.
    Mineral* FirstEligible() const {
        for (const auto* list : {&near, &side})
            for (Mineral* mineral : *list)
                if (IsEligible(mineral)) return mineral;
        return nullptr;
    }
    // The first of the near list, else of the side list.
    Mineral* First() const {
        if (!near.empty()) return near.front();
        return side.empty() ? nullptr : side.front();
    }

    std::vector<Mineral*> near;
    std::vector<Mineral*> side;

private:
    static void SortByDistance(std::vector<Mineral*>& list) {
        std::vector<std::pair<int32_t, Mineral*>> keyed;
        keyed.reserve(list.size());
        for (Mineral* mineral : list) {
            const Character* own = CharacterOf(mineral->mainCharacter);
            const int32_t distance =
                own != nullptr ? IsometricPathFinding::GetDistance(mineral->CurrentCellPos(), own->CellPos())
                               : 0;
            keyed.emplace_back(distance, mineral);
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            list[i] = keyed[i].second;
    }
};

// The navigator over one island's registries. Each kind answers whether it pointed the arrow (or, for the
// kinds that only open panels, what the callers have always been told).
class Navigator {
public:
    explicit Navigator(const MapManager& map)
        : map_(map) {}

    bool Island(const std::string& id) const;
    bool AnimalKind(const std::string& id) const;
    bool Plant(const std::string& id) const;
    bool DecorationKind(const std::string& id) const;
    bool Building(const std::string& id) const;
    bool Tool(const std::string& id) const;
    bool Inventory() const;
    bool Energy() const;
    bool OrderSource(const std::string& id) const;
    bool CaveQuestTableOfScene() const;
    bool Quest(const std::string& id) const;
    bool Resource(const std::string& id) const;
    bool Item(const std::vector<std::string>& sources) const;

private:
    std::vector<Mineral*> Registered(const std::string& id) const {
        return map_.GetMineralsById(id).value_or(std::vector<Mineral*>{});
    }
    // The decoration of the id nearest to the camera, with the arrow above it.
    bool PointAtDecoration(const std::string& decorationId) const;
    bool PointAtOrderSource(const std::string& sourceId) const;
    bool ItemFromMinerals(const std::vector<std::string>& sources) const;
    bool ItemFromEachSource(const std::vector<std::string>& sources) const;

    const MapManager& map_;
};

bool Navigator::Island(const std::string& id) const {
    // The second '_'-separated part, read whole as a number.
    const std::size_t start = id.find('_');
    if (start == std::string::npos) return false;
    const std::size_t end = id.find('_', start + 1);
    const std::string part =
        id.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    int island = 0;
    const auto [rest, failed] = std::from_chars(part.data(), part.data() + part.size(), island);
    if (failed != std::errc() || rest != part.data() + part.size() || part.empty()) return false;
    if (island == PlayerPrefController::CurrentMap()) return false;
    MapPopup* islands = MapPopup::Instance();
    if (islands == nullptr) return false;
    islands->PointToIsland(island);
    return true;
}

bool Navigator::AnimalKind(const std::string& id) const {
    const std::vector<Animal*> animals = map_.GetAllAnimalById(id);
    if (!animals.empty()) return Point(animals.front());
    if (OnHomeIsland()) {
        OpenBuildMenu(BuildingUI::TAB_ANIMAL);
    } else {
        PointHome();
    }
    return false;
}

bool Navigator::Plant(const std::string& id) const {
    const std::vector<Farm*> plots = map_.GetAllFarmOnMap();
    if (plots.empty()) {
        if (OnHomeIsland()) {
            OpenBuildMenu(BuildingUI::TAB_BUILDING);
        } else {
            PointHome();
        }
        return false;
    }
    if (Farm* growing = PlotGrowing(plots, id)) return Point(growing);
    for (Farm* plot : plots)
        if (!plot->HasPlant()) return Point(plot);
    return Point(plots.front());
}

bool Navigator::DecorationKind(const std::string& id) const {
    if (!OnHomeIsland()) {
        PointHome();
        return false;
    }
    // Read without the look-up that would add an empty entry to the storage.
    int32_t stored = 0;
    for (const CountObject& entry : DataWrapperStorage::GetAllObjectsInStorage())
        if (entry.id == id) stored = entry.count;
    OpenBuildMenu(stored < 1 ? BuildingUI::TAB_BUY_DECOR : BuildingUI::TAB_DECOR_STORAGE);
    return false;
}

bool Navigator::Building(const std::string& id) const {
    BuildingObject* building = map_.GetBuildingById(id);
    if (building == nullptr) {
        BuildingNotOnIsland(id);
        return false;
    }
    // An obstacle variant is one of several copies of a base building; the arrow goes to a copy that is
    // still standing, a reachable one first. The cave quest table is never one.
    const auto* variant = dynamic_cast<const Obstacle*>(building);
    if (variant == nullptr || !variant->isBuildingVariant || dynamic_cast<const CaveQuestTable*>(building))
        return Point(building);
    Character* main = CharacterOf(CharacterName::Karl);
    std::vector<std::pair<int32_t, Obstacle*>> candidates;
    for (Obstacle* obstacle : engine::Engine::Current().FindObjectsOfType<Obstacle>()) {
        if (obstacle->buildingBaseId != variant->buildingBaseId) continue;
        const int32_t distance =
            main != nullptr ? IsometricPathFinding::GetDistance(obstacle->CurrentCellPos(), main->CellPos())
                            : 0;
        candidates.emplace_back(distance, obstacle);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    auto standing = [](const Obstacle* obstacle) {
        return DataWrapperBuilding::GetBuildingLevel(obstacle->id) == 0;
    };
    for (const auto& [distance, obstacle] : candidates)
        if (standing(obstacle) && main != nullptr && main->CanMoveTo(obstacle->area.AllPositionNextTo()))
            return Point<BuildingObject>(obstacle);
    for (const auto& [distance, obstacle] : candidates)
        if (standing(obstacle)) return Point<BuildingObject>(obstacle);
    return false;
}

bool Navigator::Tool(const std::string& id) const {
    const std::string* source = ConfigWrapperItem::GetToolCraftFrom(id);
    if (source == nullptr || source->empty()) return false;
    if ((*source)[0] == 'b') {
        if (BuildingObject* building = map_.GetBuildingById(*source)) return Point(building);
        BuildingNotOnIsland(*source);
        return false;
    }
    if ((*source)[0] == 'd') {
        if (PointAtDecoration(*source)) return true;
        OpenBuildMenu(BuildingUI::TAB_BUY_DECOR);
    }
    return false;
}

bool Navigator::Inventory() const {
    if (InventoryUI* inventory = InventoryUI::Instance()) inventory->Show();
    return true;
}

bool Navigator::Energy() const {
    OpenBuildMenu(BuildingUI::TAB_ENERGY);
    return true;
}

bool Navigator::OrderSource(const std::string& id) const {
    return PointAtOrderSource(id);
}

bool Navigator::CaveQuestTableOfScene() const {
    CaveQuestTable* table = engine::Engine::Current().FindObjectOfType<CaveQuestTable>();
    if (table == nullptr || DataWrapperInfo::Level() < table->unlockLevel) return false;
    return PointAbove(table->gameObject(), kAboveObject);
}

bool Navigator::PointAtOrderSource(const std::string& sourceId) const {
    OrderSourceObject* found = nullptr;
    for (OrderSourceObject* source : engine::Engine::Current().FindObjectsOfType<OrderSourceObject>())
        if (source->id == sourceId) found = source; // the last one, as the scene lists them
    if (found == nullptr || DataWrapperInfo::Level() < found->unlockLevel) return false;
    return PointAbove(found->gameObject(), kAboveObject);
}

bool Navigator::PointAtDecoration(const std::string& decorationId) const {
    const std::vector<Decoration*> placed = map_.GetAllDecorOnMapById(decorationId);
    if (placed.empty()) return false;
    const CameraController* camera = CameraController::Instance();
    const engine::Vector3 view =
        camera != nullptr ? camera->gameObject()->transform().position() : engine::Vector3{};
    Decoration* nearest = Smallest(placed, [view](Decoration* decoration) {
        return SquaredDistanceXY(decoration->gameObject()->transform().position(), view);
    });
    return PointAbove(nearest->gameObject(), kAboveObject);
}

bool Navigator::Quest(const std::string& id) const {
    if (id == "q_any") {
        QuestPanel* quests = QuestPanel::Instance();
        return quests != nullptr && quests->PointAtFirstQuest();
    }
    for (QuestZoneComplete* zone : engine::Engine::Current().FindObjectsOfType<QuestZoneComplete>())
        if (zone->questId == id) return PointAbove(zone->gameObject(), 0);
    return false;
}

bool Navigator::Resource(const std::string& id) const {
    if (id == "r_any") {
        Character* main = CharacterOf(CharacterName::Karl);
        const std::vector<Mineral*> present = engine::Engine::Current().FindObjectsOfType<Mineral>();
        const engine::Vector3 at =
            main != nullptr ? main->gameObject()->transform().position() : engine::Vector3{};
        return Point(Smallest(present, [at](Mineral* mineral) {
            return SquaredDistanceXY(mineral->gameObject()->transform().position(), at);
        }));
    }
    const std::optional<std::vector<Mineral*>> registered = map_.GetMineralsById(id);
    if (!registered) return false;
    const ZoneLists lists(map_, *registered);
    if (Mineral* eligible = lists.FirstEligible()) return Point(eligible);
    if (Mineral* first = lists.First()) return Point(first);
    if (!registered->empty()) {
        Point(NearestToFirstsCharacter(*registered));
        return false;
    }
    // Every mineral of the id is gone: point at what it grows from.
    std::vector<Mineral*> pool;
    if (const ResourceData* row = ConfigWrapperResource::GetResourceData(id)) {
        for (const std::string& source : row->createFrom) {
            const std::vector<Mineral*> minerals = Registered(source);
            pool.insert(pool.end(), minerals.begin(), minerals.end());
        }
    }
    Point(NearestToFirstsCharacter(pool));
    return false;
}

bool Navigator::Item(const std::vector<std::string>& sources) const {
    const bool fromMinerals = std::any_of(sources.begin(), sources.end(),
                                          [](const std::string& source) { return StartsWith(source, "r_"); });
    if (fromMinerals && ItemFromMinerals(sources)) return true;
    return ItemFromEachSource(sources);
}

bool Navigator::ItemFromMinerals(const std::vector<std::string>& sources) const {
    std::vector<Mineral*> pool;
    for (const std::string& source : sources) {
        const std::vector<Mineral*> minerals = Registered(source);
        pool.insert(pool.end(), minerals.begin(), minerals.end());
    }
    const ZoneLists lists(map_, pool);
    if (Mineral* eligible = lists.FirstEligible()) return Point(eligible);
    // Only the first plant among the sources is looked for, and only where it grows.
    auto plant = std::find_if(sources.begin(), sources.end(),
                              [](const std::string& source) { return StartsWith(source, "p"); });
    if (plant != sources.end()) {
        if (Farm* growing = PlotGrowing(map_.GetAllFarmOnMap(), *plant)) return Point(growing);
    }
    if (Mineral* first = lists.First()) return Point(first);
    for (const std::string& source : sources) {
        if (source.empty() || source[0] != 'r') continue;
        const std::vector<Mineral*> minerals = Registered(source);
        if (!minerals.empty()) return Point(NearestToFirstsCharacter(minerals));
    }
    return false;
}

bool Navigator::ItemFromEachSource(const std::vector<std::string>& sources) const {
    // Several fallbacks may run in one walk: a source that is not here may open the build menu and a later
    // one can still point the arrow.
    for (const std::string& source : sources) {
        if (source.empty()) continue;
        switch (source[0]) {
        case 'a': {
            for (Animal* animal : map_.GetAllAnimalOnMap())
                if (std::find(sources.begin(), sources.end(), animal->id) != sources.end())
                    return Point(animal);
            if (OnHomeIsland()) {
                OpenBuildMenu(BuildingUI::TAB_ANIMAL);
            } else {
                PointHome();
            }
            break;
        }
        case 'b':
            if (BuildingObject* building = map_.GetBuildingById(source)) return Point(building);
            BuildingNotOnIsland(source);
            break;
        case 'o':
            if (PointAtOrderSource(source)) return true;
            break;
        case 'p':
            if (!map_.GetAllFarmOnMap().empty()) return Point(SourceNavigator::GetEmptyFarm(map_));
            if (OnHomeIsland()) {
                HandOnBuilding(kFarmPlot);
            } else {
                PointHome();
            }
            break;
        case 'd':
            if (PointAtDecoration(source)) return true;
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace

Farm* SourceNavigator::GetEmptyFarm(const MapManager& map) {
    return Farm::GetEmptyFarm(map);
}

// The kinds, by the id's first two characters, with what each answers:
// - "ma" island: the island list points at island n of "ma_n" unless the player is on it. Pointed.
// - "a_" animal: the first such animal; else the build menu's animal tab, or the way home. Arrow.
// - "p_" plant: the first plot growing it, else the first empty plot, else the first plot; with no plots the
//   build menu's building tab, or the way home. Arrow.
// - "d_" decoration: the build menu's decoration tab (the stored ones' when the storage holds it), or the
//   way home. False.
// - "b_" building: the building, or a free obstacle variant of it; else its card, or the way home. Arrow.
// - "t_" tool or food: the building (or decoration) it is crafted at. Arrow.
// - "in" inventory: the inventory. True. "en" energy: the build menu's energy tab. True.
// - "br" bridge: found by the map manager itself.
// - "os" order source: the last source of the id once the player's level reaches it. Arrow.
// - "cq" cave quest table: the scene's table once the player's level reaches it. Arrow.
// - "q_" quest: "q_any" the quest list's top row, any other the quest zone of the id. Pointed.
// - "r_" resource: near, then side minerals, eligible ones first. True; false when only the fallback, the
//   nearest of the id or of what it grows from, got the arrow.
// - "m_", "ss", "s_" items: the sources of the item's row (minerals, plots, animals, buildings, order
//   sources), as for a resource. Arrow.
// "The way home" is the island list pointing at island 1: everything is built there.
bool SourceNavigator::FindSource(const MapManager& map, const std::string& id) {
    if (id.size() < 2) return false;
    const Navigator navigator(map);
    const std::string prefix = id.substr(0, 2);
    if (prefix == "ma") return navigator.Island(id);
    if (prefix == "a_") return navigator.AnimalKind(id);
    if (prefix == "p_") return navigator.Plant(id);
    if (prefix == "d_") return navigator.DecorationKind(id);
    if (prefix == "b_") return navigator.Building(id);
    if (prefix == "t_") return navigator.Tool(id);
    if (prefix == "in") return navigator.Inventory();
    if (prefix == "en") return navigator.Energy();
    if (prefix == "os") return navigator.OrderSource(id);
    if (prefix == "cq") return navigator.CaveQuestTableOfScene();
    if (prefix == "q_") return navigator.Quest(id);
    if (prefix == "r_") return navigator.Resource(id);
    if (prefix == "m_") {
        const MaterialData* row = ConfigWrapperItem::GetMaterialData(id);
        return row != nullptr && navigator.Item(row->createFrom);
    }
    if (prefix == "ss" || prefix == "s_") {
        const SpecialItemData* row = ConfigWrapperItem::GetSpecialItemData(id);
        return row != nullptr && navigator.Item(row->createFrom);
    }
    return false;
}

} // namespace game
