// The decoration storage: decorations by id with unbounded counts, outside the inventory.
#pragma once

#include "data/accessors/BaseDataWrapper.h"

#include <string>
#include <vector>

namespace game {

struct CountObject;

class DataWrapperStorage : public DataWrapperInstance<DataWrapperStorage> {
public:
    std::string Name() const override { return "DataWrapperStorage"; }

    static std::vector<CountObject>& GetAllObjectsInStorage();
    // The first entry of the id; a new entry {id, 0} is appended when there is none. Valid until the list
    // grows.
    static CountObject& GetObjectInStorage(const std::string& id);
    static void AddObjectToStorage(const std::string& id, int count);
    // The caller removes only what the entry holds.
    static void RemoveObjectFromStorage(const std::string& id, int count);

private:
    static GameData& Data();
};

} // namespace game
