// The building card and the farm chain.
#include "ui/panels/buildmenu/HouseElement.h"

#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/ids/Constants.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperPlant.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "data/tables/ConfigWrapperLevel.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "objects/buildings/BuildingObject.h"
#include "objects/farms/Farm.h"
#include "ui/panels/buildmenu/PlacementSpawn.h"
#include "ui/panels/buildmenu/TabBuilding.h"
#include "world/grid/BuildingManager.h"
#include "world/map/MapManager.h"
#include "world/pathfinding/IsometricPathFinding.h"

#include <array>

namespace game {

// Decides for one building type whether its card is hidden, locked or open, and turns a tap into a
// placement request. InitData fixes the id and must run before Init, which needs it for the name,
// the map lookup and the stored flag; Init can then be repeated at each show. The farm card also
// subscribes to finished buildings, and Handle uses that to start the next plot through SpawnFarm
// without another tap.
void HouseElement::InitData(const BuildingData& row) {
    Id = row.baseID.empty() ? row.id : row.baseID;
    if (Id == Constants::ID::FARM_ID && !listening_) {
        Listen(true);
        // The subscription also ends with the map. The callback holds a weak reference because the
        // card may be gone before the map is, and then there is nothing left to unsubscribe.
        if (MapManager* map = MapManager::Instance()) {
            engine::WeakRef<HouseElement> self(this);
            map->SubscribeOnDestroy([self] {
                if (HouseElement* card = self.Get()) card->Listen(false);
            });
        }
    }
    LoadPicture(icon.Get(), Id + "x0");
}

// Acts only on a change of state, so the map's callback and OnDestroy can both switch it off.
// `listening_` changes only after the bus was found: without a bus it stays false and a later
// InitData tries again.
void HouseElement::Listen(bool on) {
    if (on == listening_) return;
    auto* bus = ManagerContainer::FindManager<MessageManager>();
    if (bus == nullptr) return;
    if (on)
        bus->AddSubscriber(ZelMessageType::OnBuildHouse, this);
    else
        bus->RemoveSubscriber(ZelMessageType::OnBuildHouse, this);
    listening_ = on;
}

void HouseElement::OnDestroy() {
    Listen(false);
}

// Settles the cases in order: hidden returns early, then locked or open picks which objects show.
// `unlockLevel` reaches the screen only for a locked card.
void HouseElement::Init() {
    SetText(nameText, GameUtils::GetTranslateText("name_" + Id));
    const int level = DataWrapperInfo::Level();
    int unlockLevel = 0;
    if (Id == Constants::ID::FARM_ID) {
        const MapManager* map = MapManager::Instance();
        const int farms = map != nullptr ? map->GetFarmCount() : 0;
        const LevelData* top = ConfigWrapperLevel::GetMaxLevelData();
        const LevelData* now = ConfigWrapperLevel::GetLevelData(level);
        // Two limits apply to the same farm count. With 4 farms, a current limit of 4 and a top
        // limit of 10 the card shows locked; at 10 farms it disappears. A missing top row hides
        // the card, while a missing row for the current level locks it.
        if (top == nullptr || farms >= top->maxFarm) {
            gameObject()->SetActive(false);
            return;
        }
        gameObject()->SetActive(true);
        locked_ = now == nullptr || farms >= now->maxFarm;
        unlockLevel = locked_ ? DataWrapperPlant::GetNextIncreaseFarmLevel() : level;
    } else {
        if (TabBuilding::HasBuildingOnMap(Id)) {
            gameObject()->SetActive(false);
            return;
        }
        // Undoes the hiding of an earlier refresh, for a building that has since left the map.
        gameObject()->SetActive(true);
        const BuildingData* first = ConfigWrapperBuilding::GetBuildingData(Id, 0);
        // A missing row counts as unlock level 0, so the card is open from level 0 on.
        unlockLevel = first != nullptr ? first->unlockLevel : 0;
        locked_ = level < unlockLevel;
    }
    if (!locked_) {
        const std::string key = NEW_PREF + Id;
        // Without a stored key the dot keeps the state it already has; with one, only the value 1
        // shows it.
        if (engine::PlayerPrefs::HasKey(key)) SetShown(newNoti, engine::PlayerPrefs::GetInt(key, 0) == 1);
        SetShown(lockObj, false);
        SetShown(bgUnlock, true);
    } else {
        SetShown(newNoti, false);
        SetShown(lockObj, true);
        SetShown(bgUnlock, false);
        SetText(required, GameUtils::GetTranslateText("Level_", {std::to_string(unlockLevel)}));
    }
    // Asks about the whole hierarchy, since the card can be active itself while a parent is not.
    if (gameObject()->activeInHierarchy()) DelayAppear();
}

void HouseElement::OnClick() {
    if (Id == Constants::ID::FARM_ID)
        SpawnFarm(std::nullopt);
    else
        SpawnBuilding();
}

// The request carries its own copy of the id, so the menu can close at once although the object
// arrives later.
void HouseElement::SpawnBuilding() {
    PlacementRequest request;
    request.templateId = Id;
    request.parent = BuildingManager::GetGridObjectParent<BuildingObject>();
    request.cameraOffset = {0, 1.5f, 0};
    PlacementSpawn::Spawn(std::move(request));
    CloseMenu();
}

// Being static, it needs no card: the delayed call from Handle brings only the cell. A tap passes
// none and so starts from the middle of the screen.
void HouseElement::SpawnFarm(std::optional<engine::Vector2Int> preferSpawnPos) {
    PlacementRequest request;
    request.templateId = Constants::ID::FARM_ID;
    request.parent = BuildingManager::GetGridObjectParent<Farm>();
    request.preferredCell = preferSpawnPos;
    PlacementSpawn::Spawn(std::move(request));
    CloseMenu();
}

std::optional<engine::Vector2Int> HouseElement::NextFarmCell(engine::Vector2Int origin,
                                                             engine::Vector2Int size) {
    const IsometricPathFinding* paths = IsometricPathFinding::Instance();
    if (paths == nullptr) return std::nullopt;
    constexpr std::array<engine::Vector2Int, 4> kSides = {engine::Vector2Int{1, 0}, engine::Vector2Int{-1, 0},
                                                          engine::Vector2Int{0, -1},
                                                          engine::Vector2Int{0, 1}};
    for (const engine::Vector2Int side : kSides) {
        // Steps a whole footprint to the side, so plots touch without overlapping. For origin (10,
        // 10) and size (3, 3) the candidates are (13, 10), (7, 10), (10, 7) and (10, 13), in that
        // order.
        const engine::Vector2Int candidate{origin.x + size.x * side.x, origin.y + size.y * side.y};
        if (paths->IsPositionEmpty(candidate, size)) return candidate;
    }
    return std::nullopt;
}

void HouseElement::Handle(const Message& message) {
    if (message.type != ZelMessageType::OnBuildHouse) return;
    const BuildHousePayload& built = message.Payload<ZelMessageType::OnBuildHouse>();
    if (built.id != Constants::ID::FARM_ID) return;
    const LevelData* row = ConfigWrapperLevel::GetLevelData(DataWrapperInfo::Level());
    // For a farm the message's level is held against the farm limit: with a limit of 5, a message
    // carrying 4 continues the chain and one carrying 5 ends it.
    if (row == nullptr || built.level >= row->maxFarm) return;
    std::optional<engine::Vector2Int> preferred;
    // A null or non-moveable building leaves `preferred` empty, as does a plot with no free side,
    // and the search then starts from the middle of the screen. The cell is worked out now and
    // captured by value, so the delayed call does not touch the farm or the message.
    if (const auto* farm = dynamic_cast<const MoveableObject*>(built.building))
        preferred = NextFarmCell(farm->area.position, farm->area.size);
    // The plot's own placement finishes first.
    ManagerExtension::DelayInvoke(
        this, [preferred] { SpawnFarm(preferred); }, 0);
}

} // namespace game
