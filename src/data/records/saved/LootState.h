// Loot lying on a cell and what it holds.
#pragma once

#include "data/records/saved/CountObject.h"
#include "data/records/saved/Vector2IntSerializable.h"
#include "engine/serial/RecordFields.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

// Ties a list of counted items to one grid cell as plain saved data; equality is memberwise, so
// the same items in another order make a different loot.
struct LootState {
    std::string id;
    std::vector<CountObject> items;
    Vector2IntSerializable position;

    LootState() = default;
    // Takes its arguments by value and moves them in, so a caller that passes temporaries copies
    // no strings or items.
    LootState(std::string id_, std::vector<CountObject> items_, Vector2IntSerializable position_)
        : id(std::move(id_))
        , items(std::move(items_))
        , position(position_) {}

    bool operator==(const LootState&) const = default;
    ENGINE_FIELDS(LootState, id, items, position)
};

} // namespace game
