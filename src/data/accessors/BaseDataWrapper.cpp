// Base of the data accessors.
#include "data/accessors/BaseDataWrapper.h"

#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/GameData.h"
#include "data/save/DataController.h"
#include "engine/base/Log.h"

namespace game {

// Gives the accessors their shared plumbing. Initialize stores the record that RecordOf later
// hands back, while the message bus, the current island and the saving manager are looked up
// afresh on each call. With no manager there, a message or a save request is dropped.
void BaseDataWrapper::Initialize(GameData& data) {
    gameData = &data;
    dc = ManagerContainer::FindManager<DataController>();
}

GameData& BaseDataWrapper::RecordOf(const BaseDataWrapper* instance, const char* accessor) {
    if (instance != nullptr && instance->gameData != nullptr) return *instance->gameData;
    // One detached record and one flag serve all accessors for the life of the process, so a value
    // written early can be read back by another early call, and only the first accessor to arrive
    // here is named in the log.
    static GameData detached;
    static bool reported = false;
    if (!reported) {
        reported = true;
        engine::Log::Error(std::string(accessor) + " used before the saved state was loaded");
    }
    return detached;
}

void BaseDataWrapper::Send(const Message& message) {
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) bus->SendMessage(message);
}

MapState* BaseDataWrapper::CurrentIsland(const char* accessor, const std::string& what) {
    MapState* map = DataWrapperInfo::CurrentMap();
    if (map == nullptr)
        engine::Log::Error(std::string(accessor) + ": no island is being played (" + what + ")");
    return map;
}

void BaseDataWrapper::MarkForSaving(bool includeMap) {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(includeMap);
}

} // namespace game
