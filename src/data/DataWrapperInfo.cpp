// Player information over the live record.
#include "data/DataWrapperInfo.h"

#include "data/GameData.h"
#include "engine/Log.h"

namespace game {

// Gives static access to player values. Initialize registers an accessor with its record, and the
// getters and setters for saved values then reach that record through Data(), so a set value is in
// the record at once. The current island and the limits are process-wide statics beside it, which
// a new Initialize leaves unchanged.
void DataWrapperInfo::Initialize(GameData& data) {
    BaseDataWrapper::Initialize(data);
    _instance = this;
}

GameData& DataWrapperInfo::Data() {
    if (_instance != nullptr && _instance->gameData != nullptr) return *_instance->gameData;
    // Called before the saved state was loaded: a detached record keeps the caller running, and the log says
    // that its reads and writes go nowhere.
    static GameData detached;
    // Both statics last as long as the process, and ResetStatics does not touch them. Values
    // written early can be read back from the detached record, but they are not carried over once
    // an accessor registers.
    static bool reported = false;
    if (!reported) {
        reported = true;
        engine::Log::Error("DataWrapperInfo used before the saved state was loaded");
    }
    return detached;
}

int DataWrapperInfo::Level() { return Data().level; }
void DataWrapperInfo::SetLevel(int value) { Data().level = value; }
int DataWrapperInfo::Exp() { return Data().exp; }
void DataWrapperInfo::SetExp(int value) { Data().exp = value; }
int DataWrapperInfo::LevelCave() { return Data().levelCave; }
void DataWrapperInfo::SetLevelCave(int value) { Data().levelCave = value; }
int DataWrapperInfo::ExpCave() { return Data().expCave; }
void DataWrapperInfo::SetExpCave(int value) { Data().expCave = value; }

std::vector<int>& DataWrapperInfo::GetAllDayPlayed() { return Data().dayPlayed; }
int DataWrapperInfo::FirstDayTimeStamp() { return Data().firstDayTimeStamp; }
void DataWrapperInfo::SetFirstDayTimeStamp(int value) { Data().firstDayTimeStamp = value; }
int DataWrapperInfo::TotalPlayTime() { return Data().totalPlayTime; }
void DataWrapperInfo::SetTotalPlayTime(int value) { Data().totalPlayTime = value; }

void DataWrapperInfo::ResetStatics() {
    // With no instance, Data() falls back to the detached record until Initialize runs again.
    _instance = nullptr;
    currentMap_ = nullptr;
    maxEnergy_ = INITIAL_MAX_ENERGY;
    maxInventory_ = INITIAL_MAX_INVENTORY;
    maxFood_ = INITIAL_MAX_FOOD;
    energyCoolDown_ = 0;
}

} // namespace game
