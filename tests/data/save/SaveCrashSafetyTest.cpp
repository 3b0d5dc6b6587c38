// A save cut short at any step of any file leaves the old or the new state on the disk, never a new game.
#include "SaveFixture.h"

#include <algorithm>

using namespace game;

namespace {

using Step = testsupport::SaveFileSystem::Step;

bool HasBuilding(const MapState& map, const std::string& id) {
    return std::any_of(map.buildingStates.begin(), map.buildingStates.end(),
                       [&](const BuildingState& s) { return s.id == id; });
}

class SaveCrashSafetyTest : public testsupport::SaveFixture {};

TEST_F(SaveCrashSafetyTest, EveryFailedStepLeavesTheOldOrTheNewState) {
    GameData old = KeptSave();
    old.level = 3;
    MapState oldIsland = MapState::CreateNew(1);
    oldIsland.buildingStates.emplace_back("b_old");
    WriteGameData(old);
    WriteIsland(oldIsland);
    Boot();

    struct Outcome {
        int oldStates = 0;
        int newStates = 0;
    } outcome;
    // One save writes two files, so each step happens twice; a third try of a step never fails.
    for (Step step : {Step::Create, Step::Write, Step::Flush, Step::Close, Step::Rename, Step::FlushFolder}) {
        for (int nth = 1; nth <= 3; ++nth) {
            SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(step) << " #" << nth);
            WriteGameData(old);
            WriteIsland(oldIsland);

            // The new state: what the player did since.
            DataWrapperInfo::SetLevel(4);
            MapState& island = *DataWrapperInfo::CurrentMap();
            std::erase_if(island.buildingStates, [](const BuildingState& s) { return s.id == "b_old"; });
            if (!HasBuilding(island, "b_new")) island.buildingStates.emplace_back("b_new");
            controller->SaveData(true);
            files.FailNth(step, nth);
            controller->CheckSaveData(true);
            controller->WaitForPendingWrites();
            files.FailNth(step, 0);
            Frames(1); // results of the background write come back

            // The next run reads what is on the disk.
            DataController next;
            next.LoadData();
            ASSERT_NE(next.gameData(), nullptr);
            const GameData& loaded = *next.gameData();
            ASSERT_TRUE(std::find(loaded.tutorials.begin(), loaded.tutorials.end(), "tt1_1_2") !=
                        loaded.tutorials.end())
                << "never a new game";
            EXPECT_TRUE(loaded.level == 3 || loaded.level == 4) << loaded.level;
            auto map = ReadSave<MapState>("MAP_1.dat");
            ASSERT_TRUE(map) << "the island file always reads";
            const bool isOld = HasBuilding(*map, "b_old") && !HasBuilding(*map, "b_new");
            const bool isNew = HasBuilding(*map, "b_new") && !HasBuilding(*map, "b_old");
            EXPECT_TRUE(isOld || isNew);
            outcome.oldStates += (loaded.level == 3) + isOld;
            outcome.newStates += (loaded.level == 4) + isNew;
            for (const auto& file : Files())
                EXPECT_FALSE(file.find(".tmp-") != std::string::npos) << file;

            // Whatever failed is written by a later save.
            controller->SaveData(true);
            controller->CheckSaveData(true);
            controller->WaitForPendingWrites();
            EXPECT_EQ(ReadSave<GameData>("data.dat")->level, 4);
            EXPECT_TRUE(HasBuilding(*ReadSave<MapState>("MAP_1.dat"), "b_new"));
        }
    }
    EXPECT_GT(outcome.oldStates, 0) << "the failures did cut saves short";
    EXPECT_GT(outcome.newStates, 0);
}

} // namespace
