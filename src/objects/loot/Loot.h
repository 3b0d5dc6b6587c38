// Ground loot: a pile of items that did not fit into the storage, saved per cell. Tapped, and when the
// storage has room for the whole pile, Karl walks there, picks it up in a second and adds every item
// whole. A pile never blocks paths and is never split.
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/scene/WeakRef.h"
#include "objects/HarvestableObject.h"

#include <vector>

namespace engine {
class Animator;
}

namespace game {

class Loot : public HarvestableObject {
public:
    static constexpr int DROP_RANGE = 5;
    static constexpr float DROP_HEIGHT = 0.5f;
    static constexpr double DROP_SECONDS = 0.25;
    static constexpr float PICK_UP_SECONDS = 1.0f;
    static constexpr float APPEAR_SECONDS = 0.5f;
    static constexpr int CLOUD_RANGE = 6;

    Loot() { harvestAnimation = PlayerAnimation::Touch; }

    // Template data.
    engine::WeakRef<engine::Animator> animator;

    // Run time.
    std::vector<CountObject> items;

    // The weight of the pile in the storage: the items that count toward the inventory.
    int TotalItem() const;

    // Places a newly created pile near `targetCellPos` (the nearest free cell when a pile is saved there)
    // and saves it.
    void Drop(engine::Vector2Int targetCellPos, const std::vector<CountObject>& lying);
    // Restores a pile: on the next frame a mineral registered on its cell leaves the map.
    void Init(engine::Vector2Int cell, const std::vector<CountObject>& lying);
    void Init(engine::Vector2Int cell) override { GridObject::Init(cell); }
    // Loot is stepped over.
    void SubscribeObstacle() override {}
    void UnsubscribeObstacle() override {}
    void OnClick() override;
    void OnClickHarvest() override;
    bool IsMineralHarvesCompleted() const { return !isHarvesting; }
    void OnEnable() override { SetOutline(false); }

private:
    void OnActivateHarvestCommand();
    void OnFailValidateHarvestCommand();
    void StartHarvestResource();
    void CompleteHarvestResource();
    bool HasRoom() const;
    void SetAlpha(float alpha);

    bool completed_ = false;
};

} // namespace game
