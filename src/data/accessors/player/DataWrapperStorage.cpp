// The decoration storage accessor.
#include "data/accessors/player/DataWrapperStorage.h"

#include "data/records/saved/GameData.h"

#include <algorithm>

namespace game {

// Keeps the decoration counts in their own list of the saved record. Adding and removing both go
// through GetObjectInStorage, which creates a missing entry, so merely asking for an object can
// lengthen the list.
GameData& DataWrapperStorage::Data() {
    return RecordOf(Instance(), "DataWrapperStorage");
}

std::vector<CountObject>& DataWrapperStorage::GetAllObjectsInStorage() {
    return Data().storage;
}

CountObject& DataWrapperStorage::GetObjectInStorage(const std::string& id) {
    auto& storage = Data().storage;
    auto it = std::find_if(storage.begin(), storage.end(), [&](const CountObject& c) { return c.id == id; });
    if (it != storage.end()) return *it;
    // The append may move the entries, so references obtained earlier must not be used afterwards.
    return storage.emplace_back(id, 0);
}

void DataWrapperStorage::AddObjectToStorage(const std::string& id, int count) {
    GetObjectInStorage(id).count += count;
}

void DataWrapperStorage::RemoveObjectFromStorage(const std::string& id, int count) {
    // An entry that comes down to 0 stays in the list.
    GetObjectInStorage(id).count -= count;
}

} // namespace game
