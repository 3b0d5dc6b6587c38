// One of the salvage panel's three queue slots: waiting, running and done as a crafting slot is, with its
// countdown, cancel and finish-now. A done slot shows its tool's reward table; collecting it draws a reward
// set, which the panel's reward box shows and grants.
#pragma once

#include "data/records/saved/CountObject.h"
#include "data/records/sheets/ResourceData.h"
#include "ui/panels/production/crafting/SlotCrafting.h"

#include <vector>

namespace game {

class SalvageSlotCrafting : public SlotCrafting {
public:
    // The set the tutorial's first salvage gives, whatever the tool's table holds.
    static constexpr const char* TUTORIAL_ITEM = "m_24";

    void Init(ToolState* entry) override;
    // With the reward box closed and one unit of room in the storage: draws a set for the box and removes
    // the entry. False when nothing was collected.
    bool Harvest() override;
    // The tutorial's collection: one "m_24", without the room test, counted as received at once.
    void HarvestOnTut();
    static std::vector<CountObject> CalculateReward(const ResourceData& table);

private:
    // The box shows the set; the entry goes with its experience and the queue's messages.
    bool Collect(const std::vector<CountObject>& rewards);
};

} // namespace game
