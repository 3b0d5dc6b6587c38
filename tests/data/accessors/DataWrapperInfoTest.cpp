// The player-information accessor: reads and writes go to the registered record; the process values.
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/saved/GameData.h"
#include "data/records/saved/MapState.h"

#include <gtest/gtest.h>

namespace {

using game::DataWrapperInfo;

// The accessor keeps its record and its process values in statics, so they outlive the local
// GameData and DataWrapperInfo of a test. The reset before each test drops what an earlier suite
// left behind, and the reset after it stops later code from reaching a record that went out of
// scope.
class DataWrapperInfoTest : public ::testing::Test {
protected:
    void SetUp() override { DataWrapperInfo::ResetStatics(); }
    void TearDown() override { DataWrapperInfo::ResetStatics(); }
};

TEST_F(DataWrapperInfoTest, GettersAndSettersWorkOnTheRegisteredRecord) {
    game::GameData data;
    DataWrapperInfo info;
    info.Initialize(data);
    EXPECT_EQ(DataWrapperInfo::Instance(), &info);

    DataWrapperInfo::SetLevel(7);
    DataWrapperInfo::SetExp(12);
    DataWrapperInfo::SetLevelCave(2);
    DataWrapperInfo::SetExpCave(3);
    DataWrapperInfo::SetFirstDayTimeStamp(1700000000);
    DataWrapperInfo::SetTotalPlayTime(95);
    // The getter hands out a reference to the record's own list, so appending to its result
    // changes the saved data with no setter involved.
    DataWrapperInfo::GetAllDayPlayed().push_back(20240102);

    EXPECT_EQ(data.level, 7);
    EXPECT_EQ(data.exp, 12);
    EXPECT_EQ(data.levelCave, 2);
    EXPECT_EQ(data.expCave, 3);
    EXPECT_EQ(data.firstDayTimeStamp, 1700000000);
    EXPECT_EQ(data.totalPlayTime, 95);
    EXPECT_EQ(data.dayPlayed, std::vector<int>{20240102});

    // A second initialisation over a replaced record (a cloud restore) moves every accessor to it.
    game::GameData replaced;
    replaced.level = 3;
    info.Initialize(replaced);
    EXPECT_EQ(DataWrapperInfo::Level(), 3);
    EXPECT_EQ(DataWrapperInfo::TotalPlayTime(), 0);
}

TEST_F(DataWrapperInfoTest, ProcessValuesStartAtTheirInitialLimitsAndNoIsland) {
    EXPECT_EQ(DataWrapperInfo::CurrentMap(), nullptr);
    EXPECT_EQ(DataWrapperInfo::MaxEnergy(), 1000);
    EXPECT_EQ(DataWrapperInfo::MaxInventory(), 340);
    EXPECT_EQ(DataWrapperInfo::MaxFood(), 2);
    EXPECT_EQ(DataWrapperInfo::EnergyCoolDown(), 0);

    auto island = std::make_shared<game::MapState>();
    DataWrapperInfo::SetCurrentMap(island);
    // The setter takes a shared pointer while the getter returns a plain one, hence the comparison
    // with get().
    EXPECT_EQ(DataWrapperInfo::CurrentMap(), island.get());
}

TEST_F(DataWrapperInfoTest, UseBeforeLoadingReadsADetachedRecordInsteadOfCrashing) {
    EXPECT_EQ(DataWrapperInfo::Level(), 1);
    // With no Initialize before it, this 4 goes to the detached record. The later Initialize does
    // not carry it over, so data still reads 0.
    DataWrapperInfo::SetTotalPlayTime(4);
    game::GameData data;
    DataWrapperInfo info;
    info.Initialize(data);
    EXPECT_EQ(DataWrapperInfo::TotalPlayTime(), 0);
}

} // namespace
