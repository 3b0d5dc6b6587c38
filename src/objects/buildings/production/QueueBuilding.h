// What the crafting and salvage buildings share: a row of slot bubbles bound to the building's crafting
// queue, a check every second that moves finished entries behind the others and plays "Working" while any
// entry has time left, and a panel that opens once the building is built.
#pragma once

#include "core/container/BusSubscription.h"
#include "objects/buildings/production/ProductionBuilding.h"

namespace game {

struct ToolState;

class QueueBuilding : public ProductionBuilding {
public:
    void Init(engine::Vector2Int cell) override;
    void Handle(const Message& message) override;
    void OpenFunctionPanel() override;
    void LevelUp() override;
    // Only queue changes are heard: another object's move does not make these settle.
    void OnActivate() override { alterCrafting_.Subscribe(); }
    void OnDeactivate() override { alterCrafting_.Unsubscribe(); }

    // Finished entries go behind the others; bubble i is bound to entry i, the rest are hidden.
    void SortSlot();

protected:
    void Check() override;
    // The kind's panel on this building.
    virtual void OpenPanel() = 0;
    // Whether the panel opens at level 0 too (otherwise level 0 opens the upgrade panel that builds it).
    virtual bool OpensAtLevelZero() const { return false; }

private:
    // Binds the bubbles to the queue as it stands, without sorting it.
    void BindSlots(const std::vector<ToolState*>& queue);
    // Whether every bubble is bound to the entry at its place in the queue as it stands.
    bool SlotsMatch(const std::vector<ToolState*>& queue) const;

    BusSubscription alterCrafting_{this, {ZelMessageType::OnAlterCrafting}};
};

} // namespace game
