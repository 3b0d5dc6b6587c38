// The animal accessor.
#include "data/accessors/island/DataWrapperAnimal.h"

#include "core/clock/TimeManager.h"
#include "core/container/Message.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/AnimalState.h"
#include "data/records/saved/MapState.h"
#include "data/records/sheets/AnimalData.h"
#include "data/tables/ConfigWrapperAnimal.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace game {

// Places, finds, feeds and harvests the animals in the current island's list. The other operations
// find their animal through GetAnimalState by id and index, and do nothing when it returns null.
// Feeding and harvesting are two halves of one cycle: the first stamps the time and pays the feed,
// the second clears the stamp and grants the reward.
AnimalState* DataWrapperAnimal::CreateAnimal(const std::string& id, engine::Vector2Int position) {
    MapState* map = CurrentIsland("DataWrapperAnimal", "animal " + id + " is not placed");
    if (map == nullptr) return nullptr;
    auto& list = map->animalStates;
    AnimalState state(id, position);
    // Counts only animals of the same id, so with two of them listed (indexes 0 and 1) the new one
    // gets 2. The pair stays unique as long as earlier animals of the id remain in the list.
    state.index = static_cast<int>(
        std::count_if(list.begin(), list.end(), [&](const AnimalState& s) { return s.id == id; }));
    return &list.emplace_back(std::move(state));
}

AnimalState* DataWrapperAnimal::GetAnimalState(const std::string& id, int index) {
    MapState* map = CurrentIsland("DataWrapperAnimal", "animal " + id + " is not found");
    if (map == nullptr) return nullptr;
    auto& list = map->animalStates;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const AnimalState& s) { return s.id == id && s.index == index; });
    return it != list.end() ? &*it : nullptr;
}

void DataWrapperAnimal::UpdateAnimalPosition(const std::string& id, int index, engine::Vector2Int position) {
    if (AnimalState* state = GetAnimalState(id, index)) state->position = position;
}

void DataWrapperAnimal::FeedAnimal(const std::string& id, int index) {
    AnimalState* state = GetAnimalState(id, index);
    if (state == nullptr) return;
    const AnimalData* row = ConfigWrapperAnimal::GetAnimalData(id);
    // Checked before anything is written, so an animal without a row keeps its old feeding time.
    if (row == nullptr) {
        engine::Log::Error("FeedAnimal: animal " + id + " has no row; it is not fed");
        return;
    }
    // Taken by value, so the payment below no longer depends on the row.
    const CountObject feed = row->requirement;
    // Paying and counting send messages whose handlers may change the animal list: the state is written
    // first.
    state->timeStampFeed = TimeManager::UnixTimeNow();
    DataWrapperItem::RemoveItem(feed.id, feed.count);
    if (AchievementState* counter = DataWrapperQuest::GetAchievement(AchievementType::StartCrafting, id))
        ++counter->count;
    Send(Message::Of<ZelMessageType::OnStartCrafting>({id, 1}));
}

void DataWrapperAnimal::HarvestAnimal(const std::string& id, int index) {
    AnimalState* state = GetAnimalState(id, index);
    if (state == nullptr) return;
    // Cleared before the row is looked up: an animal without a row still turns hungry, although it
    // gives nothing. Elapsed time is not examined here, so the caller decides when a harvest is
    // due.
    state->timeStampFeed = 0;
    const AnimalData* row = ConfigWrapperAnimal::GetAnimalData(id);
    if (row == nullptr) {
        engine::Log::Error("HarvestAnimal: animal " + id + " has no row; it gives nothing");
        return;
    }
    DataWrapperItem::AddItem(row->reward.id, row->reward.count, false);
}

} // namespace game
