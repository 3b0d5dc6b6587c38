// What the crafting and salvage panels share around their tool cards and queue slots: the tools a building
// shows, binding and popping in the cards, raising the slot row, the drag picture that follows the finger,
// freeing a queue slot before a new entry, and the time reduction's rewarded ad.
#pragma once

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "ui/panels/production/crafting/ToolUI.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

class SlotCrafting;

namespace toolcards {

inline constexpr float SLOT_ROW_START_Y = -300;
inline constexpr double POP_SECONDS = 0.5;
inline constexpr double CARD_STAGGER = 0.1;

// The ids' rows ordered by unlock level, keeping the given order within a level; ids without a tool row
// are left out (logged under `owner`).
std::vector<std::string> SortedByUnlockLevel(const std::vector<std::string>& ids, const char* owner);
// Whether some level of the building up to its current one (at least 1) makes the tool.
bool BuildingMakes(const std::string& building, const std::string& tool);
// What the building's highest level makes, by unlock level, minus what its current level cannot.
std::vector<std::string> ToolsOf(const std::string& building, const char* owner);

// Card i shows tool i with the panel's tap and drag; cards beyond the tools are hidden.
template <class Panel>
void BindCards(Panel& panel, const std::vector<std::string>& tools, const char* owner) {
    if (tools.size() > panel.toolElements.size())
        engine::Log::Warning(std::string(owner) + ": " + panel.idBuilding +
                             " makes more tools than the panel has cards");
    const engine::WeakRef<Panel> self(&panel);
    for (std::size_t i = 0; i < panel.toolElements.size(); ++i) {
        ToolUI* card = panel.toolElements[i].Get();
        if (card == nullptr) continue;
        if (i >= tools.size()) {
            card->gameObject()->SetActive(false);
            continue;
        }
        card->Init(
            tools[i],
            [self](ToolUI& c) {
                if (Panel* p = self.Get()) p->OnClickElement(c);
            },
            [self](ToolUI& c) {
                if (Panel* p = self.Get()) p->OnDragElement(c);
            });
    }
}

// The shown cards scale in from nothing, each a little after the one before.
void PopCards(const std::vector<engine::WeakRef<ToolUI>>& cards);
// The slot row rises into place from below.
void RaiseSlotRow(engine::GameObject* row);
// Every card's selection mark off but this card's.
void Select(const std::vector<engine::WeakRef<ToolUI>>& cards, ToolUI& card);

// Starts a drag of the card's tool: the picture shows at the card. False while a drag runs or for a tool
// above the player's level.
bool StartDrag(engine::Image* drag, ToolUI& card, engine::Component* owner);
// One frame of a drag: the picture follows the held pointer. True once the pointer is released, with the
// picture hidden and `hits` holding what lies under the pointer.
bool FollowDrag(engine::Image* drag, std::vector<engine::GameObject*>& hits);
// Whether one of the hits is one of the drop zones.
bool HitsZone(const std::vector<engine::GameObject*>& hits, const engine::GameObject* center,
              const engine::GameObject* zone);

// With every slot bound, collects the last done one. True when the building's queue has room afterwards.
bool FreeSlot(const std::vector<SlotCrafting*>& slots, const std::string& building);

// Whether the missing-items offer is open: a drag waits while it is.
bool MissingItemsOpen();

// Logs the tap on the time reduction's ad and plays the rewarded ad; `reward` runs once it was watched,
// unless `panel` went first.
void ShowReduceTimeAd(const char* placement, const engine::Component& panel, std::function<void()> reward);

} // namespace toolcards

} // namespace game
