// Animals of the island being played, told apart by (id, index): placing, moving, feeding and harvesting.
#pragma once

#include "data/accessors/BaseDataWrapper.h"
#include "engine/math/Vector2Int.h"

#include <string>

namespace game {

struct AnimalState;

class DataWrapperAnimal : public DataWrapperInstance<DataWrapperAnimal> {
public:
    std::string Name() const override { return "DataWrapperAnimal"; }

    // Appends a hungry animal whose index is the number of animals of the id already on the island. States
    // are valid until the island's animal list changes.
    static AnimalState* CreateAnimal(const std::string& id, engine::Vector2Int position);
    static AnimalState* GetAnimalState(const std::string& id, int index);
    static void UpdateAnimalPosition(const std::string& id, int index, engine::Vector2Int position);
    // Stamps the feeding, pays the feed of the animal's row, counts a crafting start and announces it.
    // An animal without a row is not fed (nothing is paid).
    static void FeedAnimal(const std::string& id, int index);
    // Grants the row's reward; the animal is hungry again.
    static void HarvestAnimal(const std::string& id, int index);
};

} // namespace game
