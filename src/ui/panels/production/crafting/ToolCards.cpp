// The tool cards' list, pop-in and drag, and the queue slot freed before a new entry.
#include "ui/panels/production/crafting/ToolCards.h"

#include "core/input/TouchInputHelper.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/island/DataWrapperTool.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/world2d/Camera.h"
#include "liveops/ads/AdsController.h"
#include "platform/FirebaseServiceController.h"
#include "ui/framework/ItemIcon.h"
#include "ui/panels/production/crafting/SlotCrafting.h"
#include "ui/panels/shortfall/ResourceMissingMultiple.h"
#include "world/camera/CameraController.h"

#include <algorithm>
#include <utility>

namespace game::toolcards {

// Holds the steps that the tool panels share, as free functions that keep no state of their own.
// ToolsOf picks and orders the tools a building can make, with this sort and BuildingMakes. A drag
// begins in StartDrag and is followed by one FollowDrag call per frame until the release, whose
// hits go to HitsZone; FreeSlot then makes sure the queue can take the new entry. Whether a drag
// is under way is told only by the picture being active.
std::vector<std::string> SortedByUnlockLevel(const std::vector<std::string>& ids, const char* owner) {
    // A stable sort by unlock level; an empty list (a building that makes nothing) gives no cards.
    std::vector<std::pair<int, std::string>> rows;
    for (const std::string& id : ids) {
        const ToolData* row = ConfigWrapperItem::GetToolData(id);
        if (row == nullptr) {
            engine::Log::Error(std::string(owner) + ": no tool row for " + id + "; its card is left out");
            continue;
        }
        // Negative levels count as 0, so a tool at -1 ties with one at 0 and the two keep their
        // order in the list.
        rows.emplace_back(std::max(row->unlockLevel, 0), id);
    }
    // Tools a, b and c with levels 3, 1 and 3 come out as b, a, c: equal levels stay in sheet
    // order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> sorted;
    sorted.reserve(rows.size());
    for (auto& row : rows)
        sorted.push_back(std::move(row.second));
    return sorted;
}

bool BuildingMakes(const std::string& building, const std::string& tool) {
    const int level = std::max(DataWrapperBuilding::GetBuildingLevel(building), 1);
    // A tool made at a lower level stays available, so a level 3 building searches rows 1, 2 and
    // 3. A level below 1 is treated as 1, and a level without a row is skipped.
    for (int l = 1; l <= level; ++l) {
        const BuildingData* row = ConfigWrapperBuilding::GetBuildingData(building, l);
        if (row != nullptr &&
            std::find(row->canCraft.begin(), row->canCraft.end(), tool) != row->canCraft.end())
            return true;
    }
    return false;
}

std::vector<std::string> ToolsOf(const std::string& building, const char* owner) {
    std::vector<std::string> tools;
    const BuildingData* row = ConfigWrapperBuilding::GetMaxBuildingData(building);
    if (row == nullptr) {
        engine::Log::Error(std::string(owner) + ": no design row for " + building +
                           "; the panel shows no tools");
        return tools;
    }
    // The candidates come from the highest level's row alone, so a tool has to be listed there to
    // get a card; the filter then drops those the current level does not reach.
    for (const std::string& id : SortedByUnlockLevel(row->canCraft, owner))
        if (BuildingMakes(building, id)) tools.push_back(id);
    return tools;
}

void PopCards(const std::vector<engine::WeakRef<ToolUI>>& cards) {
    int shown = 0;
    for (const auto& element : cards) {
        ToolUI* card = element.Get();
        if (card == nullptr || !card->gameObject()->activeSelf()) continue;
        // A tween left from an earlier opening would go on changing the scale that is reset here.
        engine::Tweens::Kill(card->transform());
        card->transform().SetLocalScale(0);
        // Only shown cards advance the count, so hidden ones leave no gap: the third shown card
        // waits 2 x CARD_STAGGER wherever it sits in the list.
        engine::Tweens::Scale(card->transform(), 1, POP_SECONDS)
            .SetDelay(CARD_STAGGER * shown++)
            .SetEase(engine::Ease::OutBack);
    }
}

void RaiseSlotRow(engine::GameObject* row) {
    if (row == nullptr) return;
    engine::Tweens::Kill(row->transform());
    row->transform().localPosition = {0, SLOT_ROW_START_Y, 0};
    engine::Tweens::MoveLocalY(row->transform(), 0, POP_SECONDS).SetEase(engine::Ease::OutBack);
}

void Select(const std::vector<engine::WeakRef<ToolUI>>& cards, ToolUI& card) {
    for (const auto& element : cards)
        if (ToolUI* other = element.Get()) other->SetSelectionActive(false);
    card.SetSelectionActive(true);
}

bool StartDrag(engine::Image* drag, ToolUI& card, engine::Component* owner) {
    // An active picture means a drag is already running, so a second card cannot take it over.
    if (drag == nullptr || drag->gameObject()->activeSelf() || !card.IsLevelPlayerEnough()) return false;
    drag->transform().SetPosition(card.transform().position());
    drag->transform().SetLocalScale(1);
    LoadIcon(drag, card.ID, owner);
    drag->gameObject()->SetActive(true);
    return true;
}

// True only in the frame of the release, and only then is the hit list cleared and filled; while
// the button is held the picture just moves along.
bool FollowDrag(engine::Image* drag, std::vector<engine::GameObject*>& hits) {
    if (engine::Input::GetMouseButton(0)) {
        if (CameraController* camera = CameraController::Instance())
            drag->transform().SetPosition(camera->ScreenToOverlay(engine::Input::mousePosition()));
        return false;
    }
    if (!engine::Input::GetMouseButtonUp(0)) return false;
    drag->gameObject()->SetActive(false);
    hits.clear();
    if (TouchInputHelper* touch = TouchInputHelper::Instance())
        for (const engine::RaycastResult& hit : touch->GetRaycastUIHit())
            if (engine::GameObject* go = hit.gameObject.Get()) hits.push_back(go);
    return true;
}

bool HitsZone(const std::vector<engine::GameObject*>& hits, const engine::GameObject* center,
              const engine::GameObject* zone) {
    return std::any_of(hits.begin(), hits.end(), [&](const engine::GameObject* go) {
        // Compares the objects themselves, so hitting a child of a zone is not enough by itself.
        // The null check keeps an empty hit from matching a zone that is not set.
        return go != nullptr && (go == center || go == zone);
    });
}

bool FreeSlot(const std::vector<SlotCrafting*>& slots, const std::string& building) {
    const auto roomy = [&building] {
        return DataWrapperTool::GetCraftingToolsByBuildingId(building).size() < DataWrapperTool::QUEUE_SIZE;
    };
    const bool full = std::all_of(slots.begin(), slots.end(), [](const SlotCrafting* view) {
        return view != nullptr && view->toolState() != nullptr;
    });
    // A view that is absent or unbound counts as free, yet the stored queue still has the last
    // word through its size.
    if (!full) return roomy();
    // Walks from the last slot to the first and tries only the first done one it meets: with slots
    // done, done and running, the middle one is collected.
    for (std::size_t i = slots.size(); i-- > 0;) {
        SlotCrafting* view = slots[i];
        if (view == nullptr || view->toolState() == nullptr || !view->IsComplete()) continue;
        // A refused collection (no room, or a box still open) leaves the queue full: nothing starts.
        return view->Harvest() && roomy();
    }
    return false;
}

bool MissingItemsOpen() {
    const ResourceMissingMultiple* popup = ResourceMissingMultiple::ExistingInstance();
    return popup != nullptr && popup->gameObject()->activeInHierarchy();
}

void ShowReduceTimeAd(const char* placement, const engine::Component& panel, std::function<void()> reward) {
    // The click is logged before the controller is looked up, so it counts even when no ad can be
    // shown and the reward never runs.
    FirebaseServiceController::LogAdsClick(placement);
    AdsController* ads = AdsController::Instance();
    if (ads == nullptr) return;
    ads->ShowVideoReward(std::move(reward), nullptr, panel.Lifetime());
}

} // namespace game::toolcards
