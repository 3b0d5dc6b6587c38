// The cloud cells of the island being played: one record per cloud tile, active until it is cleared.
#pragma once

#include "data/accessors/BaseDataWrapper.h"
#include "engine/math/Vector2Int.h"

#include <string>

namespace game {

struct CloudState;

// Static operations only; never registered.
class DataWrapperCloud : public BaseDataWrapper {
public:
    std::string Name() const override { return "DataWrapperCloud"; }

    // The record at the cell, or a new active one {id, cell} appended and indexed; a record without an id
    // takes `id`. None without a current island. Valid until the island's cloud list grows.
    static CloudState* SubscribeCloudState(const std::string& id, engine::Vector2Int cell);
    // The record at the cell; none when there is none.
    static CloudState* GetCloudState(engine::Vector2Int cell);

    // Converts the old list of remaining clouds into the records' active flags: every record is re-indexed
    // by its cell and is active exactly when the old list names its cell; the old list is emptied. Calls
    // `hide` with the cell of every record that became inactive. False (nothing done) when the old list is
    // empty.
    template <class Hide> static bool MigrateLegacyClouds(Hide&& hide);

private:
    static bool Migrate(void (*hide)(void*, engine::Vector2Int), void* context);
};

template <class Hide> bool DataWrapperCloud::MigrateLegacyClouds(Hide&& hide) {
    return Migrate([](void* context, engine::Vector2Int cell) { (*static_cast<Hide*>(context))(cell); },
                   &hide);
}

} // namespace game
