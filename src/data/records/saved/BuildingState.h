// A building known on an island; level -1 means it is not on the map.
#pragma once

#include "data/records/saved/CookingState.h"
#include "data/records/saved/Vector2IntSerializable.h"
#include "engine/serial/RecordFields.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

// Holds the saved record of one building, whose level doubles as its presence mark: -1 means
// absent and every other value, 0 included, counts as on the map. Both constructors with an id
// leave level at -1, so giving a position alone does not make ExistedOnMap true.
struct BuildingState {
    std::string id;
    Vector2IntSerializable position;
    int level = -1;
    std::vector<int> upgradeCompleted;
    int timeStampCollect = 0;
    std::vector<CookingState> cookingStates;

    BuildingState() = default;
    explicit BuildingState(std::string id_)
        : id(std::move(id_)) {}
    BuildingState(std::string id_, Vector2IntSerializable position_)
        : id(std::move(id_))
        , position(position_) {}

    bool ExistedOnMap() const { return level != -1; }

    bool operator==(const BuildingState&) const = default;
    ENGINE_FIELDS(BuildingState, id, position, level, upgradeCompleted, timeStampCollect, cookingStates)
};

} // namespace game
