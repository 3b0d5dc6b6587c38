// Base of the data accessors: each holds the live game record and reaches the saved-data manager.
#pragma once

#include <string>

namespace game {

struct GameData;
struct MapState;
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
    // The record of a registered accessor. Used before the saved state was loaded, a detached record keeps
    // the caller running, and the log says once that its reads and writes go nowhere.
    static GameData& RecordOf(const BaseDataWrapper* instance, const char* accessor);
    // Delivers at once on the game's message bus; nothing when there is no bus (no listener can exist then).
    static void Send(const Message& message);
    // The island being played. None after a cloud copy that held no island 1 (or before the first island
    // was loaded): the error names the accessor and what it could not do, and the caller does nothing.
    static MapState* CurrentIsland(const char* accessor, const std::string& what);
    // Marks the record (with `includeMap` the current island too) for the saved-data manager's next write;
    // nothing when no manager runs.
    static void MarkForSaving(bool includeMap);
};

} // namespace game
