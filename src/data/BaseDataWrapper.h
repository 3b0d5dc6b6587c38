// Base of the data accessors: each holds the live game record and reaches the saved-data manager.
#pragma once

#include <string>

namespace game {

struct GameData;
struct Message;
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
    // None when no manager container holds one (tools and tests that drive the accessors alone).
    DataController* dc = nullptr;

protected:
    // The record of a registered accessor. Used before the saved state was loaded, a detached record keeps the
    // caller running, and the log says once that its reads and writes go nowhere.
    static GameData& RecordOf(const BaseDataWrapper* instance, const char* accessor);
    // Delivers at once on the game's message bus; nothing when there is no bus (no listener can exist then).
    static void Send(const Message& message);
};

} // namespace game
