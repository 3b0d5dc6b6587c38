// Base of the data accessors: each holds the live game record and reaches the saved-data manager.
#pragma once

#include <string>

namespace game {

struct GameData;
class DataController;

class BaseDataWrapper {
public:
    virtual ~BaseDataWrapper() = default;

    // Stores the record and looks up the saved-data manager; accessors that override it call this first
    // and then register themselves as their class's instance.
    virtual void Initialize(GameData& data);

    // Names the accessor in the log when its initialisation fails.
    virtual std::string Name() const = 0;

    GameData* gameData = nullptr;
    DataController* dc = nullptr;
};

} // namespace game
