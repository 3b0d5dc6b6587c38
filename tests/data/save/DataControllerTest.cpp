// The saved-data manager: start-up, loading and kept copies, the delayed saver, snapshots, failures, the
// island writer and the cloud-copy support.
#include "SaveFixture.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/save/DataControllerDelaySaver.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperMap.h"
#include "data/tables/ConfigWrapperQuest.h"
#include "engine/scene/Application.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <limits>

using namespace game;

namespace {

// Adds two helpers to the shared save fixture. Tests use Written() in two ways: to check which
// files a step wrote, and, with the result ignored, to clear earlier writes from the list before
// the step that matters.
class DataControllerTest : public testsupport::SaveFixture {
protected:
    // The files replaced since the last call, ignoring preferences.
    std::vector<std::string> Written() {
        // Files are written on a worker, so the list is complete only after this wait. Without it
        // a late write would turn up in the result of the next call.
        controller->WaitForPendingWrites();
        std::vector<std::string> names;
        for (auto& name : files.TakeReplaced()) {
            // Only names ending in .dat are kept, in the order they were replaced. Many tests rely
            // on that order to show that the island goes out before the player's record.
            if (name.ends_with(".dat")) names.push_back(name);
        }
        return names;
    }
    // Past the saver's interval since the last write.
    void PastInterval() { engine.RunSeconds(5.1); }
};

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Buildings the test placed (the capacity rules add the energy and storage buildings at level -1).
int Placed(const MapState& map) {
    // Counts only ids that begin with b_t, such as b_t1. Buildings meant for this count need that
    // prefix; b_77 or b_cloud would not be seen.
    return static_cast<int>(std::count_if(map.buildingStates.begin(), map.buildingStates.end(),
                                          [](const BuildingState& s) { return s.id.starts_with("b_t"); }));
}

// Follows a first start: the new game exists in memory at once, but an idle saver leaves the disk
// alone until something asks for a save.
TEST_F(DataControllerTest, AFreshInstallStartsANewGameAndWritesNothingUntilTheFirstSave) {
    Boot();
    ASSERT_NE(DataWrapperInfo::CurrentMap(), nullptr);
    const MapState& island = *DataWrapperInfo::CurrentMap();
    EXPECT_EQ(island.id, 1);
    ASSERT_EQ(island.bridgeStates.size(), 1u);
    EXPECT_EQ(island.bridgeStates[0].id, "br_1_0");
    EXPECT_TRUE(island.bridgeStates[0].isUnlocked);
    EXPECT_EQ(DataWrapperItem::Energy(), 70);
    EXPECT_EQ(PlayerPrefController::CurrentMap(), 1);
    EXPECT_TRUE(log.Contains("Init New Data"));
    ASSERT_EQ(Data().maps.size(), 1u);
    // The accessor must point at the island held by the record, not at a copy, or changes made in
    // play would never be saved.
    EXPECT_EQ(Data().maps[0].get(), DataWrapperInfo::CurrentMap());

    // The interval passes with nothing marked as changed, so the saver has no reason to write.
    PastInterval();
    EXPECT_TRUE(Written().empty());
    EXPECT_FALSE(engine::DataFolder::Exists("data.dat"));

    // SaveData only marks the change; the write starts on the frame that follows. The argument
    // true includes the island, which is why two files are expected.
    controller->SaveData(true);
    Frames(1);
    EXPECT_EQ(Written(), (std::vector<std::string>{"MAP_1.dat", "data.dat"}));
    auto saved = ReadSave<GameData>("data.dat");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->inventory[0].count, 70);
    auto savedIsland = ReadSave<MapState>("MAP_1.dat");
    ASSERT_TRUE(savedIsland);
    EXPECT_EQ(savedIsland->bridgeStates[0].id, "br_1_0");
}

// The rule hangs on tt1_1_2: with tt1_1_1 alone, or no tutorial at all, the player starts over at
// level 1.
TEST_F(DataControllerTest, ASaveIsKeptOnlyWhenItsPlayerFinishedTheFirstTutorial) {
    struct Case {
        std::vector<std::string> tutorials;
        bool kept;
    } const cases[] = {{{"tt1_1_1", "tt1_1_2"}, true}, {{"tt1_1_1"}, false}, {{}, false}};
    // Level 9 and one extra building mark the old save, so both the record and the island show
    // whether it was kept.
    auto writeSave = [](const Case& c) {
        GameData save;
        save.level = 9;
        save.tutorials = c.tutorials;
        WriteGameData(save);
        MapState island = MapState::CreateNew(1);
        island.buildingStates.emplace_back("b_77");
        WriteIsland(island);
    };
    // LoadData by itself reads the save in all three cases. The first pass shows this, so a level
    // of 1 in the second pass comes from the start-up rule and not from a failed read.
    for (const Case& c : cases) {
        writeSave(c);
        DataController manager;
        manager.LoadData();
        ASSERT_NE(manager.gameData(), nullptr);
        EXPECT_EQ(manager.gameData()->level, 9) << "the file itself reads";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tutorials.size());
        // The files are written again for each case, because the start-up before it may have
        // changed what is on the disk.
        writeSave(c);
        Forget();
        controller = std::make_shared<DataController>();
        // Only the info accessor is present, so the capacity rules add no buildings and the count
        // below is exactly 1 or 0.
        controller->dataWrappers = {std::make_shared<DataWrapperInfo>()};
        // Without a container the start-up still loads; only the saver and the routines are left out.
        controller->Initialize();
        EXPECT_EQ(DataWrapperInfo::Level(), c.kept ? 9 : 1);
        ASSERT_NE(DataWrapperInfo::CurrentMap(), nullptr);
        EXPECT_EQ(DataWrapperInfo::CurrentMap()->buildingStates.size(), c.kept ? 1u : 0u);
    }
}

TEST_F(DataControllerTest, AnUnreadableSaveStartsANewGameAndIsKeptAside) {
    const std::string broken = std::string("\x01\x02garbage that is no record stream", 33);
    ASSERT_TRUE(engine::DataFolder::Write("data.dat", broken));
    Boot();
    EXPECT_EQ(DataWrapperInfo::Level(), 1);
    EXPECT_EQ(DataWrapperItem::Energy(), 70);
    EXPECT_TRUE(log.Contains("data.dat is not a save file"));
    // The bad file is moved out of the way under a name that begins with data.dat.corrupt-, with
    // its bytes unchanged.
    EXPECT_FALSE(engine::DataFolder::Exists("data.dat"));
    std::string kept;
    for (const auto& file : Files()) {
        if (file.starts_with("data.dat.corrupt-")) kept = file;
    }
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(engine::DataFolder::ReadAll(kept), broken);

    // A record stream around text that is not the player's record is kept the same way, beside the first.
    WriteSave("data.dat", R"({"level":"not a number"})");
    DataController second;
    // A bare LoadData is enough to set the file aside; no start-up is needed. Each of the three
    // bad files must get its own name, or a later one would overwrite an earlier copy.
    second.LoadData();
    int copies = 0;
    for (const auto& file : Files())
        copies += file.starts_with("data.dat.corrupt-") ? 1 : 0;
    EXPECT_EQ(copies, 2);
    EXPECT_TRUE(log.Contains("does not hold the player's record"));

    // JSON null is no record either (not a record of defaults that would replace the player's).
    log.Clear();
    // The text null is valid JSON, so this gets past the parser and has to be refused by the check
    // for an object.
    WriteSave("data.dat", "null");
    DataController third;
    third.LoadData();
    copies = 0;
    for (const auto& file : Files())
        copies += file.starts_with("data.dat.corrupt-") ? 1 : 0;
    EXPECT_EQ(copies, 3);
    EXPECT_TRUE(log.Contains("data.dat does not hold the player's record: expected an object, got null"));

    // Saving the new game and cleaning the saves leave the copies alone.
    controller->SaveData(true);
    // Goes through an ordinary save and then SaveAllData, which deletes other save files. The
    // frame after it lets that deletion run, and the three copies have to outlast it.
    PastInterval();
    controller->SaveAllData();
    Frames(1);
    copies = 0;
    for (const auto& file : Files())
        copies += file.starts_with("data.dat.corrupt-") ? 1 : 0;
    EXPECT_EQ(copies, 3);
}

TEST_F(DataControllerTest, ASaveWithZerosWrittenAtLengthLoadsAsZero) {
    // Such a number once crashed the reader at every start, so the game could never start on the folder.
    GameData save = KeptSave();
    save.level = 9;
    save.exp = 12;
    std::string json = engine::JsonRecord::ToJson(save);
    const std::string exp = "\"exp\":12";
    // Makes sure the piece to replace is there: replace at npos would throw, and the test would
    // end without saying why.
    ASSERT_NE(json.find(exp), std::string::npos);
    // Turns "exp":12 into 0. followed by 350 more zeros, a valid JSON number whose value is still
    // 0.
    json.replace(json.find(exp), exp.size(), "\"exp\":0." + std::string(350, '0'));
    WriteSave("data.dat", json);
    DataController manager;
    manager.LoadData();
    ASSERT_NE(manager.gameData(), nullptr);
    EXPECT_EQ(manager.gameData()->level, 9) << "the player's record, not a new game";
    EXPECT_EQ(manager.gameData()->exp, 0);
}

TEST_F(DataControllerTest, AnUnreadableIslandIsRebuiltAndKeptAside) {
    WriteGameData(KeptSave());
    // Only the island is damaged, so the player's record has to load normally beside it.
    ASSERT_TRUE(engine::DataFolder::Write("MAP_1.dat", "broken island"));
    Boot();
    ASSERT_NE(DataWrapperInfo::CurrentMap(), nullptr);
    // The bridge br_1_0 is what a newly created island 1 starts with, so the island was built anew
    // and is not left null.
    EXPECT_EQ(DataWrapperInfo::CurrentMap()->bridgeStates[0].id, "br_1_0");
    EXPECT_TRUE(log.Contains("MAP_1.dat is not a save file"));
    bool kept = false;
    for (const auto& file : Files()) {
        if (file.starts_with("MAP_1.dat.corrupt-"))
            kept = engine::DataFolder::ReadAll(file) == "broken island";
    }
    EXPECT_TRUE(kept);
}

TEST_F(DataControllerTest, ARecordIsWrittenWithNoTutorialInProgress) {
    Boot();
    Data().isPlayingTutorial = true;
    // The argument false marks only the player's record. CheckSaveData(true) then forces the write
    // without waiting for a frame or the interval.
    controller->SaveData(false);
    EXPECT_TRUE(controller->CheckSaveData(true));
    // The flag is cleared in the written text alone. A game stopped in the middle of a tutorial
    // therefore does not load as still playing it.
    EXPECT_FALSE(ReadSave<GameData>("data.dat")->isPlayingTutorial);
    EXPECT_TRUE(Data().isPlayingTutorial) << "the live record keeps its state";
}

TEST_F(DataControllerTest, ManyChangesWithinTheIntervalGiveOneWrite) {
    Boot();
    PastInterval();
    // More than 5 s have passed since the last write, so this change need not wait and goes out on
    // the next frame.
    controller->SaveData(false);
    Frames(1);
    EXPECT_EQ(Written(), std::vector<std::string>{"data.dat"})
        << "after a quiet spell a change is written at once";
    // Each frame marks the record again. The marks must neither cause a write of their own nor
    // push the next write further away.
    for (int i = 0; i < 200; ++i) {
        controller->SaveData(false);
        Frames(1);
    }
    // 200 frames at 60 fps: 3.3 s, still within 5 s of the write.
    EXPECT_TRUE(Written().empty());
    // 3.3 s and 2.0 s make 5.3 s, past the 5 s interval, so the 200 changes come out as a single
    // write.
    engine.RunSeconds(2.0);
    EXPECT_EQ(Written(), std::vector<std::string>{"data.dat"});
    engine.RunSeconds(6.0);
    EXPECT_TRUE(Written().empty()) << "nothing changed since";
}

TEST_F(DataControllerTest, AnIslandChangeIsWrittenEvenWhenALaterChangeLeavesItOut) {
    Boot();
    PastInterval();
    controller->SaveData(true);
    // The second call asks for the record only. It must not take back the island mark set by the
    // first: marks add up until a write clears them.
    controller->SaveData(false);
    Frames(1);
    EXPECT_EQ(Written(), (std::vector<std::string>{"MAP_1.dat", "data.dat"}));
    EXPECT_FALSE(controller->shouldSave);
    EXPECT_FALSE(controller->shouldSaveMap);
}

TEST_F(DataControllerTest, APauseWritesAtOnceAndWritesThePendingSnapshot) {
    Boot();
    PastInterval();
    controller->SaveData(true);
    Frames(1);
    // The result is ignored on purpose: this waits for the save and empties the list, so the check
    // after the pause sees only what the pause wrote.
    Written();

    // Nothing unsaved: a pause writes nothing.
    engine.SetPaused(true);
    engine.SetPaused(false);
    EXPECT_TRUE(Written().empty());

    // A tutorial starts: the snapshot is taken, then the tutorial changes the state.
    DataWrapperInfo::SetLevel(4);
    DataWrapperInfo::CurrentMap()->buildingStates.emplace_back("b_t1");
    DataWrapperTutorialDialog::SetPlayingTutorial(true);
    // The snapshot holds level 4 and one building. The changes after it, to level 5 and two
    // buildings, must stay out of the file until the snapshot has been written.
    controller->SaveBackUp();
    DataWrapperInfo::SetLevel(5);
    DataWrapperInfo::CurrentMap()->buildingStates.emplace_back("b_t2");
    controller->SaveData(true);
    PastInterval();
    EXPECT_TRUE(Written().empty()) << "while a snapshot is pending only a forced write writes";

    // Pausing forces a write, which goes ahead in spite of the pending snapshot. What reaches the
    // disk is the snapshot, so the level read back is 4 and not 5.
    engine.SetPaused(true);
    EXPECT_EQ(Written(), (std::vector<std::string>{"MAP_1.dat", "data.dat"}))
        << "within the interval, at once";
    EXPECT_EQ(ReadSave<GameData>("data.dat")->level, 4);
    EXPECT_EQ(Placed(*ReadSave<MapState>("MAP_1.dat")), 1);
    // A snapshot that was written has to be dropped, or the following saves would keep writing the
    // old state.
    EXPECT_TRUE(controller->gameDataBackUp.empty());
    EXPECT_TRUE(controller->mapDataBackUp.empty());
    engine.SetPaused(false);

    // Later saves write the live state again.
    controller->SaveData(true);
    PastInterval();
    EXPECT_EQ(Written(), (std::vector<std::string>{"MAP_1.dat", "data.dat"}));
    EXPECT_EQ(ReadSave<GameData>("data.dat")->level, 5);
    EXPECT_EQ(Placed(*ReadSave<MapState>("MAP_1.dat")), 2);
}

TEST_F(DataControllerTest, AFailedWriteKeepsEverythingDirtyAndSucceedsOnceTheFolderIsWritable) {
    Boot();
    PastInterval();
    DataWrapperInfo::SetLevel(3);
    controller->SaveData(true);
    files.readOnly = true;
    // Taken before the attempt, because the time stamp may move only when a save succeeds.
    const double stamp = controller->dataSaver.Get()->LocalDataTimeStamp;
    // Three frames pass but only one failure is counted, so the saver does not try again on each
    // frame.
    Frames(3);
    EXPECT_TRUE(Written().empty());
    EXPECT_TRUE(controller->shouldSave);
    EXPECT_TRUE(controller->shouldSaveMap);
    EXPECT_EQ(controller->dataSaver.Get()->LocalDataTimeStamp, stamp);
    EXPECT_TRUE(log.Contains("Saving data.dat failed"));
    EXPECT_EQ(controller->saveFailures(), 1) << "the next try waits a second, not a frame";

    files.readOnly = false;
    Frames(1);
    EXPECT_TRUE(Written().empty()) << "still waiting";
    // Together with the frame before, this passes the one second wait. The retry does not sit out
    // the whole 5 s interval.
    engine.RunSeconds(1.0);
    EXPECT_EQ(Written(), (std::vector<std::string>{"MAP_1.dat", "data.dat"}));
    EXPECT_FALSE(controller->shouldSave);
    EXPECT_EQ(ReadSave<GameData>("data.dat")->level, 3);
}

// A forced save that cannot start must not use up the snapshot. The live level is 6 by then, so
// losing the snapshot would put a half-played tutorial into the file.
TEST_F(DataControllerTest, AFailedForcedSaveKeepsTheTutorialSnapshotPending) {
    Boot();
    DataWrapperInfo::SetLevel(4);
    DataWrapperTutorialDialog::SetPlayingTutorial(true);
    controller->SaveBackUp();
    DataWrapperInfo::SetLevel(6);
    controller->SaveData(true);
    files.readOnly = true;
    // Here the failure is known at once and the call returns false. When the worker fails later,
    // as in the next test, the call has already returned true.
    EXPECT_FALSE(controller->CheckSaveData(true));
    EXPECT_FALSE(controller->gameDataBackUp.empty());
    EXPECT_FALSE(controller->mapDataBackUp.empty());
    files.readOnly = false;
    // The retry writes the snapshot taken at level 4, not the live level 6.
    EXPECT_TRUE(controller->CheckSaveData(true));
    Written();
    EXPECT_EQ(ReadSave<GameData>("data.dat")->level, 4);
}

TEST_F(DataControllerTest, TheMainThreadOnlyTakesTheTextsAndAFailureOnTheWorkerPutsTheStateBack) {
    Boot();
    PastInterval();
    DataWrapperInfo::SetLevel(4);
    DataWrapperTutorialDialog::SetPlayingTutorial(true);
    controller->SaveBackUp();
    DataWrapperInfo::SetLevel(6);
    controller->SaveData(true);
    // Read before the save starts, to show below that a write which fails later leaves the time
    // stamp where it was.
    const double stamp = controller->dataSaver.Get()->LocalDataTimeStamp;
    // The file's bytes are made and written on the worker, after the call returned; its flush fails there
    // (the island, written first, has the first flush).
    files.FailNth(testsupport::SaveFileSystem::Step::Flush, 2);
    // A true result means only that the write was handed over. The marks and the snapshot are
    // cleared at that moment, so a later failure has to put them back.
    EXPECT_TRUE(controller->CheckSaveData(true)) << "the write started";
    EXPECT_TRUE(controller->gameDataBackUp.empty());
    EXPECT_FALSE(controller->shouldSave);
    // Waiting for the worker does not deliver its result. The main thread's state changes only in
    // the frame below, which keeps the worker away from it.
    controller->WaitForPendingWrites();
    EXPECT_FALSE(controller->shouldSave) << "the failure is told on the main thread, on a later frame";
    Frames(1);
    EXPECT_TRUE(log.Contains("Saving data.dat failed: injected flush failure"));
    EXPECT_TRUE(controller->shouldSave);
    EXPECT_TRUE(controller->shouldSaveMap);
    EXPECT_FALSE(controller->gameDataBackUp.empty()) << "the snapshot it carried is pending again";
    EXPECT_EQ(controller->dataSaver.Get()->LocalDataTimeStamp, stamp);
    EXPECT_FALSE(engine::DataFolder::Exists("data.dat")) << "the old file (none) is left as it was";
    // The failed write must clean up after itself: no name containing .tmp- may be left in the
    // folder.
    for (const auto& file : Files())
        EXPECT_FALSE(file.find(".tmp-") != std::string::npos) << file;

    // Turns the injected failure off, so the next forced save can go through.
    files.FailNth(testsupport::SaveFileSystem::Step::Flush, 0);
    EXPECT_TRUE(controller->CheckSaveData(true));
    Written();
    EXPECT_EQ(ReadSave<GameData>("data.dat")->level, 4) << "the snapshot, written at the next forced save";
}

// A record written without its island could describe progress the island file does not have. When
// the island fails, the record is therefore held back and both are marked again.
TEST_F(DataControllerTest, AFailedIslandWriteIsWrittenAgainWithTheNextSave) {
    Boot();
    PastInterval();
    DataWrapperInfo::CurrentMap()->buildingStates.emplace_back("b_t3");
    controller->SaveData(true);
    files.FailNth(testsupport::SaveFileSystem::Step::Rename, 1); // the island is written first
    Frames(1);
    EXPECT_TRUE(Written().empty()) << "the record is not written without its island";
    Frames(1); // the results arrive on a later frame
    EXPECT_TRUE(controller->shouldSaveMap);
    EXPECT_TRUE(controller->shouldSave);
    // After the wait both files go out, island first, and the island holds the building from the
    // failed try.
    PastInterval();
    EXPECT_EQ(Written(), (std::vector<std::string>{"MAP_1.dat", "data.dat"}));
    EXPECT_EQ(Placed(*ReadSave<MapState>("MAP_1.dat")), 1);
}

TEST_F(DataControllerTest, ReadsOfAnIslandWaitForItsPendingWrites) {
    Boot();
    // Holds the writer, so that the saves below pile up behind the first one and the order of the
    // queue can be tested.
    files.islandWrites.Hold();
    // Each SaveMap takes the island as it is at that moment, so the five writes hold one to five
    // buildings.
    for (int i = 0; i < 5; ++i) {
        DataWrapperInfo::CurrentMap()->buildingStates.emplace_back("b_t" + std::to_string(i));
        controller->SaveMap(1);
    }
    ASSERT_TRUE(files.islandWrites.WaitUntilWaiting(1))
        << "the first write is held, the others queue behind it";
    // Has to come before the read: the read waits for the queued writes on this same thread, and
    // with the writer still held it could not return.
    files.islandWrites.Release();
    // Still being written in the background: the read waits for the last of them.
    auto json = controller->GetMapDataJSON(1);
    auto read = engine::JsonRecord::FromJson<MapState>(json);
    ASSERT_TRUE(read);
    // Five buildings mean that the read saw the last write; an earlier one would show fewer.
    EXPECT_EQ(Placed(*read), 5);

    DataWrapperInfo::CurrentMap()->buildingStates.emplace_back("b_tlast");
    controller->SaveMap(1);
    // The same rule for the other way of reading: the save just asked for has to be on the disk
    // before the island is loaded, which gives six buildings.
    auto loaded = controller->LoadMapData(1, false);
    EXPECT_EQ(Placed(*loaded), 6);
    // Five saves from the loop and one more make six writes. None is merged with another or
    // skipped.
    EXPECT_EQ(Written(), std::vector<std::string>(6, "MAP_1.dat")) << "every write, in the order asked";
}

TEST_F(DataControllerTest, TakingTheCloudCopyWritesItWholeBeforeDeletingTheOtherSaveFiles) {
    Boot();
    // A mix of names to be deleted and names that only look alike: another ending, a copy set
    // aside, and files in subfolders.
    for (const char* file :
         {"data.dat", "MAP_1.dat", "MAP_2.dat", "MAP_2.dat.prev", "ads_data.dat", "notes.datx",
          "data.dat.corrupt-5", "cloud/Main.dat", "stand-in/.dat/readme.txt"}) {
        ASSERT_TRUE(engine::DataFolder::Write(file, "x"));
    }
    // Empties the list, so that the check below sees only what SaveAllData writes.
    Written();
    Data().level = 7;
    // Called without SaveData before it: the level set directly on the record still has to reach
    // the file.
    controller->SaveAllData();
    // Nothing is gone before the copy is on the disk: a stop now leaves the old save whole.
    EXPECT_TRUE(engine::DataFolder::Exists("MAP_2.dat"));
    EXPECT_EQ(Written(), (std::vector<std::string>{"MAP_1.dat", "data.dat"}))
        << "every loaded island, then the record, at once";
    // The deletion hangs on the record's completion, which runs on the main thread in a later
    // frame. Until then MAP_2.dat is still there, as checked above.
    Frames(1); // the record's completion: the rest goes
    EXPECT_FALSE(controller->shouldSave);
    auto saved = ReadSave<GameData>("data.dat");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->level, 7);
    ASSERT_TRUE(ReadSave<MapState>("MAP_1.dat"));
    const auto left = Files();
    // The .prev files go as well, including those of the two files just written, so no older state
    // stays beside the new one.
    for (const char* gone :
         {"MAP_2.dat", "MAP_2.dat.prev", "ads_data.dat", "data.dat.prev", "MAP_1.dat.prev"})
        EXPECT_FALSE(Contains(left, gone)) << gone;
    for (const char* kept : {"data.dat", "MAP_1.dat", "notes.datx", "data.dat.corrupt-5", "cloud/Main.dat",
                             "stand-in/.dat/readme.txt"}) {
        EXPECT_TRUE(Contains(left, kept)) << kept;
    }
}

TEST_F(DataControllerTest, ForgettingAnIslandLeavesTheCurrentOneAndOtherFilesAlone) {
    Boot();
    // Names close to MAP_1.dat. A match by prefix or by part of the name would delete one of them
    // along with the island.
    for (const char* file : {"MAP_1.dat", "MAP_11.dat", "XMAP_1.dat", "MAP_1.dat.corrupt-1"}) {
        ASSERT_TRUE(engine::DataFolder::Write(file, "x"));
    }
    controller->ResetDataMap(1);
    EXPECT_EQ(Data().maps.size(), 1u) << "the island being played is never forgotten";
    EXPECT_FALSE(controller->shouldSave);
    EXPECT_TRUE(engine::DataFolder::Exists("MAP_1.dat"));

    // The player travelled on to island 2; island 1 had a completed quest with its dialog.
    PlayerPrefController::SetCurrentMap(2);
    DataWrapperInfo::SetCurrentMap(controller->LoadMapData(2, true));
    std::string questId, dialogId;
    // Takes the first fitting quest from the sheets instead of a fixed id, so the test does not
    // depend on how a certain quest is named.
    for (const QuestData& quest : ConfigWrapperQuest::GetAllQuest()) {
        if (quest.mapId == 1 && !quest.dialogId.empty()) {
            questId = quest.id;
            dialogId = quest.dialogId;
            break;
        }
    }
    ASSERT_FALSE(questId.empty()) << "the shipped sheets have a quest of island 1 with a dialog";
    // q_other and d_other do not belong to island 1; they have to survive, which shows that the
    // lists are filtered and not emptied.
    Data().questsCompleted = {"q_other", questId};
    Data().dialogs = {dialogId, "d_other"};
    // Completed quests are also kept in the accessor's own set. Clearing only the saved list would
    // leave IsQuestCompleted answering true.
    DataWrapperQuest::GetAllCompleteQuest().insert(questId);
    SideQuestState line;
    line.mapId = 1;
    Data().sideQuestStates.push_back(line);
    engine::PlayerPrefs::SetInt("map_event_1_time_end", 77);

    controller->ResetDataMap(1);
    ASSERT_EQ(Data().maps.size(), 1u);
    EXPECT_EQ(Data().maps[0]->id, 2);
    EXPECT_EQ(Data().questsCompleted, std::vector<std::string>{"q_other"});
    EXPECT_EQ(Data().dialogs, std::vector<std::string>{"d_other"});
    EXPECT_FALSE(DataWrapperQuest::IsQuestCompleted(questId));
    for (const auto& s : Data().sideQuestStates)
        EXPECT_NE(s.mapId, 1);
    // The default of -1 tells a missing key from a stored zero: the end time is set to 0, not
    // removed.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("map_event_1_time_end", -1), 0);
    // The record has changed in memory, so it has to be marked for saving; otherwise the next
    // start would bring the forgotten quests back.
    EXPECT_TRUE(controller->shouldSave);
    EXPECT_TRUE(controller->shouldSaveMap);
    const auto left = Files();
    EXPECT_FALSE(Contains(left, "MAP_1.dat"));
    for (const char* kept : {"MAP_11.dat", "XMAP_1.dat", "MAP_1.dat.corrupt-1"})
        EXPECT_TRUE(Contains(left, kept)) << kept;
}

TEST_F(DataControllerTest, AForgottenIslandIsNotBroughtBackByAWriteStillInFlight) {
    Boot();
    // The argument true registers the new island in the record, so SaveMap(2) below has an island
    // to write.
    auto island2 = controller->LoadMapData(2, true);
    files.islandWrites.Hold();
    controller->SaveMap(2);
    ASSERT_TRUE(files.islandWrites.WaitUntilWaiting(1)) << "the island's write is in flight";
    // The write is known to have begun and is let go just before the reset, so the two may
    // overlap. The file must still be gone once the writes have finished.
    files.islandWrites.Release();
    controller->ResetDataMap(2);
    controller->WaitForPendingWrites();
    EXPECT_FALSE(engine::DataFolder::Exists("MAP_2.dat"));
}

TEST_F(DataControllerTest, CloudCopySupportReadsIslandsWithoutRegisteringFreshOnes) {
    Boot();
    Written();
    // Island 7 has no file, so the text is that of a new island. Asking for it must neither add it
    // to the record nor write it.
    const std::string fresh = controller->GetMapDataJSON(7);
    auto island = engine::JsonRecord::FromJson<MapState>(fresh);
    ASSERT_TRUE(island);
    EXPECT_EQ(island->id, 7);
    EXPECT_EQ(island->bridgeStates[0].id, "br_7_0");
    EXPECT_EQ(Data().maps.size(), 1u);
    EXPECT_TRUE(Written().empty());

    // An island file that is not an island never reaches the cloud copy.
    WriteSave("MAP_8.dat", R"({"id":"eight"})");
    auto unreadable = engine::JsonRecord::FromJson<MapState>(controller->GetMapDataJSON(8));
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(unreadable->bridgeStates[0].id, "br_8_0");
    EXPECT_TRUE(log.Contains("MAP_8.dat does not hold an island"));
    Written();

    // One island loaded and a count of 1: island 1 is loaded only when another island is current.
    controller->LoadAllMap();
    EXPECT_EQ(Data().maps.size(), 1u);
    PlayerPrefController::SetCurrentMap(3);
    // Keeps the old island alive. Were it freed, the new one could land at the same address, and
    // the comparison below would prove nothing.
    auto before = Data().maps[0];
    controller->LoadAllMap();
    ASSERT_EQ(Data().maps.size(), 1u);
    EXPECT_NE(Data().maps[0], before) << "island 1 was read again";
}

TEST_F(DataControllerTest, AnIslandCountBeyondTheIslandSheetLoadsOnlyTheSheetsIslands) {
    // The count comes from data.dat: 2147483647 once never ended (and 10,000 took seconds).
    WriteGameData(KeptSave());
    Boot();
    // The highest value an int can hold. The loop has to be bounded by the sheet's island slots,
    // and the excess count is reported once and not for each island.
    Data().mapDataCount = std::numeric_limits<int>::max();
    controller->LoadAllMap();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "The saved island count 2147483647 is beyond"), 1);
    EXPECT_EQ(static_cast<int>(Data().maps.size()), ConfigWrapperMap::IslandSlots());
}

TEST_F(DataControllerTest, ReplacingTheRecordMovesEveryAccessorToIt) {
    Boot();
    GameData cloud = KeptSave();
    cloud.level = 12;
    auto island1 = std::make_shared<MapState>(MapState::CreateNew(1));
    island1->buildingStates.emplace_back("b_cloud");
    ResourceState rock(Vector2IntSerializable(4, 5));
    rock.id = "r_101";
    island1->resourceStates.push_back(rock);
    island1->achievement.push_back(AchievementState{1, "m_01", 6});
    // Island 2 stands first although island 1 is current, so the right one has to be found by its
    // id and not by its position.
    cloud.maps = {std::make_shared<MapState>(MapState::CreateNew(2)), island1};
    // Moving the record moves the pointers to the islands, not the islands, so island1 stays the
    // very object the accessor has to point at.
    controller->ReplaceData(std::move(cloud));
    EXPECT_EQ(DataWrapperInfo::Level(), 12);
    EXPECT_EQ(DataWrapperInfo::CurrentMap(), island1.get());
    // The rock was pushed straight into the list, with no index built. ReplaceData has to build
    // it, or this lookup would return null.
    ASSERT_NE(island1->FindResource({4, 5}), nullptr) << "the copy's islands are indexed";
    EXPECT_EQ(DataWrapperQuest::GetAchievement(AchievementType::ReceiveItem, "m_01")->count, 6);

    GameData withoutIsland1 = KeptSave();
    // This record has no island 1, so the current island becomes null and is logged. The old
    // island must not stay in use, as it no longer belongs to the record.
    controller->ReplaceData(std::move(withoutIsland1));
    EXPECT_EQ(DataWrapperInfo::CurrentMap(), nullptr);
    EXPECT_TRUE(log.Contains("holds no island 1"));
}

// An accessor whose set-up throws. Its name is expected in the log, so that a failure can be
// traced to the accessor that caused it.
struct FailingWrapper : BaseDataWrapper {
    void Initialize(GameData&) override { throw std::runtime_error("broken accessor"); }
    std::string Name() const override { return "FailingWrapper"; }
};

TEST_F(DataControllerTest, OneFailingAccessorDoesNotStopTheOthers) {
    DataController manager;
    auto info = std::make_shared<DataWrapperInfo>();
    // The failing accessor stands first; only then does the set-up of info show that the loop goes
    // on after the exception.
    manager.dataWrappers = {std::make_shared<FailingWrapper>(), info};
    manager.LoadData();
    manager.InitializeWrappers();
    EXPECT_EQ(DataWrapperInfo::Instance(), info.get());
    EXPECT_TRUE(log.Contains("broken accessor"));
    EXPECT_TRUE(log.Contains("FailingWrapper"));
}

TEST_F(DataControllerTest, ANewGameLaterInTheRunStartsFromAFreshRecord) {
    Boot();
    DataWrapperInfo::SetLevel(8);
    DataWrapperItem::AddItem("m_01", 5);
    // The reset has to replace the record and also point the accessors at it, so level and items
    // read as new without a restart.
    controller->ResetData();
    EXPECT_EQ(DataWrapperInfo::Level(), 1);
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 0);
    // A new record does hold ss_000 in its inventory, so a count of 0 means that this entry is not
    // counted.
    EXPECT_EQ(DataWrapperItem::InventoryCount(), 0);
    ASSERT_EQ(Data().maps.size(), 1u);
    // The current island has to be the one in the new record. An accessor still holding the old
    // island would send later changes to an object that is never saved.
    EXPECT_EQ(Data().maps[0].get(), DataWrapperInfo::CurrentMap());
}

} // namespace
