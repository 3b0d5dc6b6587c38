// The decoration accessor.
#include "data/accessors/island/DataWrapperDecoration.h"

#include "core/clock/TimeManager.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperStorage.h"
#include "data/records/saved/MapState.h"

#include <algorithm>

namespace game {

// Manages the decorations of the current island, identified by the cell they stand on rather than
// by id. Placing, moving, storing and harvesting all look the cell up through
// GetDecorationStateOnMap first. This listing by id returns copies, so changing them does not
// alter the island.
std::vector<DecorationState> DataWrapperDecoration::GetAllDecorationStateOnMap(const std::string& id) {
    std::vector<DecorationState> found;
    if (MapState* map = CurrentIsland("DataWrapperDecoration", "decorations " + id + " are not listed")) {
        std::copy_if(map->decoration.begin(), map->decoration.end(), std::back_inserter(found),
                     [&](const DecorationState& d) { return d.id == id; });
    }
    return found;
}

DecorationState* DataWrapperDecoration::GetDecorationStateOnMap(engine::Vector2Int position) {
    MapState* map = CurrentIsland("DataWrapperDecoration", "no decoration is found");
    if (map == nullptr) return nullptr;
    auto& list = map->decoration;
    // Compares only the stored position, so a decoration is found by that one cell and not by
    // others it may cover.
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const DecorationState& d) { return d.position.ToVector2Int() == position; });
    return it != list.end() ? &*it : nullptr;
}

bool DataWrapperDecoration::CreateDecoration(const std::string& id, engine::Vector2Int position,
                                             bool isFlip) {
    MapState* map = CurrentIsland("DataWrapperDecoration", "decoration " + id + " is not placed");
    // An occupied cell refuses the new decoration, and the caller learns of it only through the
    // false result.
    if (map == nullptr || GetDecorationStateOnMap(position) != nullptr) return false;
    DecorationState state(id, position);
    state.isFlip = isFlip;
    map->decoration.push_back(std::move(state));
    return true;
}

void DataWrapperDecoration::MoveDecoration(engine::Vector2Int oldPos, engine::Vector2Int newPos) {
    if (DecorationState* state = GetDecorationStateOnMap(oldPos)) state->position = newPos;
}

void DataWrapperDecoration::PutDecorationAway(engine::Vector2Int position) {
    const DecorationState* state = GetDecorationStateOnMap(position);
    if (state == nullptr) return;
    // Copied because the erase below destroys the state that owns the string, and the id is still
    // needed for storage.
    const std::string id = state->id;
    // CurrentMap needs no null check here, as the state was just found on that same island.
    std::erase_if(DataWrapperInfo::CurrentMap()->decoration,
                  [&](const DecorationState& d) { return d.position.ToVector2Int() == position; });
    DataWrapperStorage::AddObjectToStorage(id, 1);
}

void DataWrapperDecoration::HarvestDecoration(engine::Vector2Int position) {
    DecorationState* state = GetDecorationStateOnMap(position);
    if (state == nullptr) return;
    // Each harvest adds one to the count and replaces the last collection time. No waiting time is
    // checked here, so that is up to the caller.
    ++state->rewardCollected;
    state->timeStampCollect = TimeManager::UnixTimeNow();
}

} // namespace game
