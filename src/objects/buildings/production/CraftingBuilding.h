// A building that crafts tools and foods through the crafting panel, showing its queue as slot bubbles.
#pragma once

#include "objects/buildings/production/QueueBuilding.h"

namespace game {

class CraftingBuilding final : public QueueBuilding {
public:
    // The first crafting building, whose restore completes the passive tutorial that points at it.
    static constexpr const char* FIRST_CRAFTING_ID = "b_07";
    static constexpr int FIRST_CRAFTING_PASSIVE_TUTORIAL = 1;
    // The cave's crafting building opens its panel at level 0 too.
    static constexpr const char* CAVE_CRAFTING_ID = "b_121";

    void Init(engine::Vector2Int cell) override;

protected:
    void OpenPanel() override;
    bool OpensAtLevelZero() const override { return id == CAVE_CRAFTING_ID; }
};

} // namespace game
