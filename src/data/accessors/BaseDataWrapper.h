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

    // Stores the record and looks up the saved-data manager. Registered accessors do this through
    // DataWrapperInstance, which registers them right after.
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

// The single registered accessor behind a class's static operations. It is registered at its
// initialisation, right after its record is stored, so a static operation never finds an accessor without
// a record; an accessor that is destroyed stops being the instance, so calls after that find none instead
// of reading freed memory. Accessors with more to do at initialisation call Initialize here first: what
// they do next may already go through the static operations.
template <class Self> class DataWrapperInstance : public BaseDataWrapper {
public:
    ~DataWrapperInstance() override {
        if (instance_ == this) instance_ = nullptr;
    }
    void Initialize(GameData& data) override {
        BaseDataWrapper::Initialize(data);
        instance_ = this;
    }
    // The registered accessor; none before the first initialisation.
    static Self* Instance() { return static_cast<Self*>(instance_); }

protected:
    // The accessor stays alive but is no longer the instance (a new run in the same process).
    static void ForgetInstance() { instance_ = nullptr; }

private:
    static inline DataWrapperInstance* instance_ = nullptr;
};

} // namespace game
