// The room test and grant of a collected crafting entry.
#include "objects/buildings/production/ToolCollect.h"

#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperTool.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/saved/MapState.h"
#include "data/records/saved/ToolState.h"
#include "data/tables/ConfigWrapperItem.h"
#include "data/tables/ConfigWrapperResource.h"
#include "data/tables/SalvageRewardTable.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/world2d/Camera.h"
#include "objects/buildings/BuildingObject.h"
#include "ui/framework/Notify.h"
#include "world/camera/CameraController.h"
#include "world/map/MapManager.h"

namespace game {

// The count is tested with the new unit already added, so a limit of 20 accepts an item at 19 and
// refuses it at 20.
bool ToolCollect::HasRoom(const std::string& toolId) {
    if (ConfigWrapperItem::IsFood(toolId))
        return DataWrapperItem::FoodCount() + 1 <= DataWrapperInfo::MaxFood();
    return DataWrapperItem::InventoryCount() + 1 <= DataWrapperInfo::MaxInventory();
}

void ToolCollect::ShowNoRoom(const std::string& toolId) {
    // Anything but a food ends with the storage toast; only a food goes on to the camera move.
    if (!ConfigWrapperItem::IsFood(toolId)) {
        Notify::Post(GameUtils::GetTranslateText(MAX_STORAGE_KEY));
        return;
    }
    Notify::Post(GameUtils::GetTranslateText(TABLE_FULL_KEY));
    MapManager* map = MapManager::Instance();
    CameraController* camera = CameraController::Instance();
    // The toast is already posted, so a missing map or camera costs only the move to the table.
    if (map == nullptr || camera == nullptr) return;
    if (BuildingObject* table = map->GetBuildingById(DINING_TABLE_ID))
        camera->MoveTo(table->gameObject(), {0, 1, 0}, 1);
}

bool ToolCollect::Collect(ToolState* entry) {
    MapState* map = DataWrapperInfo::CurrentMap();
    if (map == nullptr || entry == nullptr) return false;
    // Copied first because the grant below removes the entry, which must not be read afterwards,
    // while the experience lookup still needs its id.
    const std::string id = entry->id;
    // The size of the list tells whether the entry was removed: 3 before and 2 after is a
    // collection, 3 and 3 means it was not there.
    const std::size_t before = map->toolStates.size();
    DataWrapperTool::HarvestTool(entry);
    // An entry that was no longer on the island granted nothing: no experience either.
    if (map->toolStates.size() == before) return false;
    // A missing sheet row costs only the experience; the collection still counts as done.
    if (const ToolData* row = ConfigWrapperItem::GetToolData(id)) DataWrapperInfo::AddExp(row->toExp);
    return true;
}

// Takes no tool id, so unlike HasRoom it never looks at the dining table.
bool ToolCollect::HasStorageRoom() {
    return DataWrapperItem::InventoryCount() + 1 <= DataWrapperInfo::MaxInventory();
}

const ResourceData* ToolCollect::SalvageTable(const std::string& toolId) {
    const ToolData* row = ConfigWrapperItem::GetToolData(toolId);
    // A missing row and a row whose reward id finds no table both end as null, so one error branch
    // covers them. Callers must test the result before drawing from it.
    const ResourceData* table =
        row != nullptr ? ConfigWrapperResource::GetResourceData(row->rewardId) : nullptr;
    if (table == nullptr)
        engine::Log::Error("ToolCollect: " + toolId +
                           " names no reward table; the salvage stays in its queue");
    return table;
}

// Each call draws anew, so the set shown and the set granted must come from the same call.
std::vector<CountObject> ToolCollect::CalculateReward(const ResourceData& table) {
    return SalvageRewardTable::SetFor(table,
                                      engine::Random::Instance().Range(0, SalvageRewardTable::DRAW_RANGE));
}

// Detects removal by list size as Collect does, but hands out no items: the drawn set has to be
// granted by the caller.
bool ToolCollect::CollectSalvage(ToolState* entry) {
    MapState* map = DataWrapperInfo::CurrentMap();
    if (map == nullptr || entry == nullptr) return false;
    const std::string id = entry->id;
    const std::size_t before = map->toolStates.size();
    DataWrapperTool::HarvestSalvageTool(entry);
    if (map->toolStates.size() == before) return false;
    if (const ToolData* row = ConfigWrapperItem::GetToolData(id)) DataWrapperInfo::AddExp(row->toExp);
    return true;
}

} // namespace game
