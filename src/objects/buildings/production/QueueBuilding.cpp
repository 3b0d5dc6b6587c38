// The crafting and salvage buildings' queue bubbles, their check and the panel's opening.
#include "objects/buildings/production/QueueBuilding.h"

#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/island/DataWrapperTool.h"
#include "engine/scene/GameObject.h"
#include "objects/buildings/production/HarvestTool.h"

namespace game {

void QueueBuilding::Init(engine::Vector2Int cell) {
    isCrafting = false;
    BuildingObject::Init(cell);
    SortSlot();
    StartCheck();
    PlaceBubbles();
}

void QueueBuilding::SortSlot() {
    DataWrapperTool::SortCraftToolByBuildingId(id);
    BindSlots(DataWrapperTool::GetCraftingToolsByBuildingId(id));
}

void QueueBuilding::BindSlots(const std::vector<ToolState*>& queue) {
    for (std::size_t i = 0; i < listHarvest.size(); ++i) {
        HarvestTool* bubble = listHarvest[i].Get();
        if (bubble == nullptr) continue;
        if (i < queue.size())
            bubble->Init(queue[i]);
        else
            bubble->Hide();
    }
}

bool QueueBuilding::SlotsMatch(const std::vector<ToolState*>& queue) const {
    for (std::size_t i = 0; i < listHarvest.size(); ++i) {
        const HarvestTool* bubble = listHarvest[i].Get();
        if (bubble == nullptr) continue;
        if (bubble->toolState() != (i < queue.size() ? queue[i] : nullptr)) return false;
    }
    return true;
}

void QueueBuilding::Check() {
    // The bubbles hold the queue's entries by reference; a craft started, collected or cancelled without
    // the queue-change message would leave them on records that moved or are gone. Rebinding first keeps
    // every bubble on a live entry.
    if (const auto queue = DataWrapperTool::GetCraftingToolsByBuildingId(id); !SlotsMatch(queue))
        BindSlots(queue);
    isCrafting = false;
    bool sorted = false;
    for (const auto& entry : listHarvest) {
        HarvestTool* bubble = entry.Get();
        if (bubble == nullptr || bubble->toolState() == nullptr) continue;
        if (bubble->GetTimeRemain() > 0) {
            isCrafting = true;
        } else {
            SortSlot();
            sorted = true;
        }
        bubble->UpdateStatus();
    }
    // A sort rebinds the bubbles under the loop: one it has already passed may now hold the running entry.
    if (sorted)
        for (const auto& entry : listHarvest)
            if (const HarvestTool* bubble = entry.Get(); bubble != nullptr && bubble->GetTimeRemain() > 0)
                isCrafting = true;
    // The cave's crafting building shows what its template shows.
    if (id != "b_121") PlayWorkingOrIdle(isCrafting);
}

void QueueBuilding::Handle(const Message& message) {
    BuildingObject::Handle(message);
    if (message.type == ZelMessageType::OnAlterCrafting) SortSlot();
}

void QueueBuilding::OpenFunctionPanel() {
    ShowInterstitial();
    if (DataWrapperBuilding::GetBuildingLevel(id) != 0 || OpensAtLevelZero()) {
        MoveCameraToBuilding({});
        OpenPanel();
        return;
    }
    OpenUpgradeOrRefuse();
}

void QueueBuilding::LevelUp() {
    BuildingObject::LevelUp();
    PlaceBubbles();
}

} // namespace game
