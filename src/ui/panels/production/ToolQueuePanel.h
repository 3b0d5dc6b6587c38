// What the crafting and salvage panels share beyond every production panel: the building's queue shown in
// its slots, the tool cards whose picture follows the finger onto the drop zones, the rewarded ad that
// cuts the queue's time, and the passive hint's bookkeeping.
#pragma once

#include "data/accessors/island/DataWrapperTool.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "ui/panels/production/ProductionPanel.h"
#include "ui/panels/production/crafting/SlotCrafting.h"
#include "ui/panels/production/crafting/ToolCards.h"
#include "ui/panels/production/crafting/ToolUI.h"

#include <array>
#include <string>
#include <vector>

namespace game {

struct ToolState;
class UpgradeButton;

// T is the panel (it has ConfirmCrafting and OnReduceTimeReward); Slot its queue slot.
template <class T, class Slot, class... Offers> class ToolQueuePanel : public ProductionPanel<T, Offers...> {
public:
    static constexpr std::size_t SLOTS = 3;
    static constexpr const char* ADS_PLACEMENT = "reduce_time";
    // The passive hint over an empty queue: its tutorial, the last player level it shows at, and its wait.
    static constexpr int HINT_ID = 4;
    static constexpr int HINT_MAX_LEVEL = 4;
    static constexpr double HINT_DELAY = 3.0;

    // Scene data.
    std::array<engine::WeakRef<Slot>, SLOTS> slot;
    engine::WeakRef<engine::Image> toolDrag;
    std::vector<engine::WeakRef<ToolUI>> toolElements;
    engine::WeakRef<UpgradeButton> btnUpgrade;
    engine::WeakRef<engine::GameObject> slotCraftingHolder;
    engine::WeakRef<engine::GameObject> center;
    engine::WeakRef<engine::GameObject> slotCraftZone;
    engine::AudioClipPtr finishGemClip;
    engine::WeakRef<engine::GameObject> btnReduceTime;
    engine::WeakRef<engine::Text> textReduceTime;
    std::string passiveTutTemplate;
    engine::WeakRef<engine::GameObject> passiveTutObject;
    // The tool about to be queued.
    std::string currentToolDrag;

    // The queue of the building shown, as the data layer keeps it.
    std::vector<ToolState*> Queue() const {
        return DataWrapperTool::GetCraftingToolsByBuildingId(this->idBuilding);
    }

    // Slot i shows entry i of the building's queue; the others are hidden.
    void SortSlot() {
        const std::vector<ToolState*> queue = Queue();
        for (std::size_t i = 0; i < SLOTS; ++i) {
            Slot* view = slot[i].Get();
            if (view == nullptr) continue;
            if (i < queue.size())
                view->Init(queue[i]);
            else
                view->Hide();
        }
    }

    // Whether the shown building's level makes the tool.
    bool IsLevelBuildingEnough(const std::string& toolId) const {
        return toolcards::BuildingMakes(this->idBuilding, toolId);
    }

    // While a card's picture is dragged, it follows the finger until released (not while the missing-items
    // offer is open).
    void Update() override {
        engine::Image* drag = toolDrag.Get();
        if (drag == nullptr || !drag->gameObject()->activeSelf() || toolcards::MissingItemsOpen()) return;
        std::vector<engine::GameObject*> hits;
        if (toolcards::FollowDrag(drag, hits)) OnDrop(hits);
    }

    void OnDragElement(ToolUI& card) {
        if (toolcards::StartDrag(toolDrag.Get(), card, this)) currentToolDrag = card.ID;
    }

    // The drop of a dragged card at the pointer: over the panel's zones it queues the tool when a slot is
    // free.
    void OnDrop(const std::vector<engine::GameObject*>& hits) {
        if (engine::Image* drag = toolDrag.Get()) drag->gameObject()->SetActive(false);
        if (!toolcards::HitsZone(hits, center.Get(), slotCraftZone.Get())) return;
        if (FreeSlot()) static_cast<T*>(this)->ConfirmCrafting();
    }

    // The time reduction's rewarded ad; a reward after the panel went does nothing.
    void OnClickReduceTime() {
        const engine::WeakRef<T> self(static_cast<T*>(this));
        toolcards::ShowReduceTimeAd(ADS_PLACEMENT, *this, [self] {
            if (T* panel = self.Get()) panel->OnReduceTimeReward();
        });
    }

protected:
    // With every slot taken, collects the last done one; false when no slot is free afterwards.
    bool FreeSlot() {
        std::vector<SlotCrafting*> views;
        for (const auto& s : slot)
            views.push_back(s.Get());
        return toolcards::FreeSlot(views, this->idBuilding);
    }

    void CancelPendingHint() {
        this->StopCoroutine(pendingHint_);
        pendingHint_ = {};
    }

    void DestroyHint() {
        if (engine::GameObject* hint = passiveTutObject.Get()) engine::Object::Destroy(hint);
        passiveTutObject = {};
    }

    engine::RoutineHandle pendingHint_;
};

} // namespace game
