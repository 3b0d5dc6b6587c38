// Player information over the live record.
#include "data/accessors/player/DataWrapperInfo.h"

#include "core/container/Message.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/records/saved/GameData.h"
#include "data/save/PlatformCalls.h"
#include "data/tables/ConfigWrapperLevel.h"
#include "engine/base/Log.h"
#include "engine/services/CloudAnalytics.h"

#include <string>

namespace game {

// Serves the player's level, experience and play time from the saved record, and resets the limits
// and the current island that live only in the process. Initialize puts the object into the
// play-time slot, through which each minute reaches AddPlayMinute; the destructor and ResetStatics
// take it out again, so the slot keeps no pointer to a dead object. AddExp and AddExpCave add
// first, then raise the level at most once, then announce the gain.
DataWrapperInfo::~DataWrapperInfo() {
    PlayTimeRecord::Slot().Withdraw(this);
}

void DataWrapperInfo::Initialize(GameData& data) {
    // The base goes first, so the object is set up before the clock can find it in the slot.
    DataWrapperInstance<DataWrapperInfo>::Initialize(data);
    PlayTimeRecord::Slot().Register(this);
}

void DataWrapperInfo::AddPlayMinute() {
    SetTotalPlayTime(TotalPlayTime() + 1);
}

GameData& DataWrapperInfo::Data() {
    return RecordOf(Instance(), "DataWrapperInfo");
}

int DataWrapperInfo::Level() {
    return Data().level;
}
void DataWrapperInfo::SetLevel(int value) {
    Data().level = value;
}
int DataWrapperInfo::Exp() {
    return Data().exp;
}
void DataWrapperInfo::SetExp(int value) {
    Data().exp = value;
}
int DataWrapperInfo::LevelCave() {
    return Data().levelCave;
}
void DataWrapperInfo::SetLevelCave(int value) {
    Data().levelCave = value;
}
int DataWrapperInfo::ExpCave() {
    return Data().expCave;
}
void DataWrapperInfo::SetExpCave(int value) {
    Data().expCave = value;
}

std::vector<int>& DataWrapperInfo::GetAllDayPlayed() {
    return Data().dayPlayed;
}
int DataWrapperInfo::FirstDayTimeStamp() {
    return Data().firstDayTimeStamp;
}
void DataWrapperInfo::SetFirstDayTimeStamp(int value) {
    Data().firstDayTimeStamp = value;
}
int DataWrapperInfo::TotalPlayTime() {
    return Data().totalPlayTime;
}
void DataWrapperInfo::SetTotalPlayTime(int value) {
    Data().totalPlayTime = value;
}

void DataWrapperInfo::AddExp(int amount) {
    GameData& data = Data();
    data.exp += amount;
    // The row is that of the level before any rise: its expNeed is the price of leaving this
    // level.
    const LevelData* row = ConfigWrapperLevel::GetLevelData(data.level);
    // Without a row the level stays, but the added experience is kept and both closing messages
    // still go out.
    if (row == nullptr) {
        engine::Log::Error("AddExp: no player-level row for level " + std::to_string(data.level));
    } else if (data.exp >= row->expNeed) {
        // One level per call: a surplus stays and the next call levels up again.
        data.exp -= row->expNeed;
        // With 250 experience against a need of 100, 150 remain; the next call compares them with
        // the new level's need, even if it adds 0.
        data.level += 1;
        // Being a threshold and not an equality, this runs again at each later level-up, so a save
        // already past level 5 gets both tutorials completed too.
        if (data.level >= 5) {
            DataWrapperTutorialDialog::CompletePassiveTutorial(4);
            DataWrapperTutorialDialog::CompletePassiveTutorial(5);
        }
        engine::CloudAnalytics::Current().SetUserProperty("Level", std::to_string(data.level));
        // Sent once the record holds the new level and the reduced experience. DataWrapperItem
        // answers it by refilling the energy.
        Send(Message::Of<ZelMessageType::OnLevelUp>());
        platformcalls::TrackLevel();
        platformcalls::LogUserStartLevel();
    }
    // Carries the amount added, not what remains after a level-up.
    Send(Message::Of<ZelMessageType::OnReceiveItem>({"ss_999", amount, false}));
    Send(Message::Of<ZelMessageType::OnDataChange>());
}

void DataWrapperInfo::AddExpCave(int amount) {
    GameData& data = Data();
    data.expCave += amount;
    const LevelCaveData* row = ConfigWrapperLevel::GetLevelCaveData(data.levelCave);
    if (row == nullptr) {
        engine::Log::Error("AddExpCave: no cave-level row for cave level " + std::to_string(data.levelCave));
    } else if (data.expCave >= row->expNeed) {
        data.expCave -= row->expNeed;
        data.levelCave += 1;
        // The cave building mirrors the cave level.
        if (BuildingState* cave = DataWrapperBuilding::GetBuildingState("b_121"))
            cave->level = data.levelCave;
        Send(Message::Of<ZelMessageType::OnLevelUpCave>());
    }
    // The same id as in AddExp, so this message alone does not tell cave experience from player
    // experience.
    Send(Message::Of<ZelMessageType::OnReceiveItem>({"ss_999", amount, false}));
    Send(Message::Of<ZelMessageType::OnDataChange>());
}

void DataWrapperInfo::ResetStatics() {
    // Withdrawn while the instance can still be found; after ForgetInstance there would be no
    // pointer left to withdraw.
    if (DataWrapperInfo* info = Instance()) PlayTimeRecord::Slot().Withdraw(info);
    ForgetInstance();
    // Gives up only this share of the island; a record that still lists it keeps it alive.
    currentMap_.reset();
    maxEnergy_ = INITIAL_MAX_ENERGY;
    maxInventory_ = INITIAL_MAX_INVENTORY;
    maxFood_ = INITIAL_MAX_FOOD;
    energyCoolDown_ = 0;
}

} // namespace game
