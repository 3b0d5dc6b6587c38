// What a hostile disk does to a save, case by case: what loads, what is kept, what the next save writes.
#include "SaveFixture.h"

#include "data/save/PlayerPrefController.h"
#include "data/save/SaveWriter.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace game;

namespace {

// Damages, hides or blocks save files and checks what a controller then loads, sets aside and
// writes. The helpers lay down two generations of a record and its island with different levels
// and buildings, so a loaded value tells which file it came from. A test then arranges a fault,
// starts a controller, changes the level, and calls SaveData followed by CheckSaveData. Writes
// finish in the background, so Written() has to come before a look at the disk, and a frame has to
// run before their results reach the controller. The data folder, the fault settings in `files`
// and the static DataWrapperInfo are shared by all these steps.
class SaveFaultTest : public testsupport::SaveFixture {
protected:
    // A kept save at level 7 with its island, and the previous generation at level 6, as the game writes
    // them (with their trailers).
    void WriteKeptSaves() {
        // Level 7 goes with b_now and level 6 with b_before; the case table relies on these pairs
        // to tell the current generation from the previous one.
        GameData record = KeptSave();
        record.level = 7;
        WriteSealed("data.dat", engine::JsonRecord::ToJson(record));
        record.level = 6;
        WriteSealed("data.dat.prev", engine::JsonRecord::ToJson(record));
        MapState island = MapState::CreateNew(1);
        island.buildingStates.emplace_back("b_now");
        WriteSealed("MAP_1.dat", engine::JsonRecord::ToJson(island));
        island.buildingStates = {BuildingState("b_before")};
        WriteSealed("MAP_1.dat.prev", engine::JsonRecord::ToJson(island));
    }
    // ASSERT_TRUE returns from this helper only, so after a failed write the calling test still
    // runs on, already marked as failed.
    static void WriteSealed(const std::string& file, const std::string& json, uint64_t generation = 0) {
        ASSERT_TRUE(engine::DataFolder::Write(file, SaveFile::Seal(SaveFile::Encode(json), generation)));
    }
    // The kept saves again, each file carrying the save generation given (0: none, as older files).
    void WriteKeptSaves(uint64_t record, uint64_t recordBefore, uint64_t island, uint64_t islandBefore) {
        // Re-seals the JSON a file already holds under another generation number. All four files
        // must exist and decode, as the optionals are dereferenced unchecked, so the overload
        // without arguments has to run first.
        const auto again = [](const std::string& file, uint64_t generation) {
            WriteSealed(file, *SaveFile::DecodeSealed(*engine::DataFolder::ReadAll(file)), generation);
        };
        again("data.dat", record);
        again("data.dat.prev", recordBefore);
        again("MAP_1.dat", island);
        again("MAP_1.dat.prev", islandBefore);
    }
    // Flips one byte of a file: the byte `offset` bytes into the JSON text it carries, or from its end.
    static void Flip(const std::string& file, const std::string& inText, int fromEnd = 0) {
        // Needs a file that still decodes, so one file can be flipped only once, and `inText` has
        // to occur in its JSON.
        std::string bytes = *engine::DataFolder::ReadAll(file);
        const std::string json = *SaveFile::DecodeSealed(bytes);
        // ASCII text scrambles to one byte per character, so the text starts this far into the file.
        const std::size_t textStart = bytes.size() - SaveFile::kTrailerSize - 1 - json.size();
        // With a text given, the byte hit is the second character of its first occurrence: for
        // "level" that is the first "e". With an empty text, fromEnd = 1 picks the last byte but
        // one, which lies in the trailer.
        const std::size_t at = inText.empty() ? bytes.size() - 1 - static_cast<std::size_t>(fromEnd)
                                              : textStart + json.find(inText) + 1;
        // XOR with a single bit is sure to change the byte and leaves the file's length as it was.
        bytes[at] = static_cast<char>(bytes[at] ^ 0x04);
        ASSERT_TRUE(engine::DataFolder::Write(file, bytes));
    }
    // Whatever the folder holds under names that start so, folders included.
    static std::vector<std::string> Kept(const std::string& prefix) {
        std::vector<std::string> kept;
        // Directory order is unspecified, so callers either count the names or sort what they read
        // from them.
        for (const auto& entry : std::filesystem::directory_iterator(engine::DataFolder::Root())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(prefix)) kept.push_back(name);
        }
        return kept;
    }
    // An empty folder again (the lock stays).
    static void Empty() {
        // The error_code overload keeps a failed removal from throwing out of the test.
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(engine::DataFolder::Root())) {
            if (entry.path().filename() != engine::FileSystem::kLockFileName)
                std::filesystem::remove_all(entry.path(), ignored);
        }
    }
    // Lists the saves replaced, in order, once the background writes are done. The suffix test
    // drops names such as data.dat.prev, which end differently. Callers also use it just to wait
    // and to discard names gathered so far.
    std::vector<std::string> Written() {
        controller->WaitForPendingWrites();
        std::vector<std::string> names;
        for (auto& name : files.TakeReplaced()) {
            if (name.ends_with(".dat")) names.push_back(name);
        }
        return names;
    }
    // With no current island the answer is false, so a failed load shows up as a missing building.
    bool IslandHas(const std::string& id) const {
        const MapState* island = DataWrapperInfo::CurrentMap();
        return island != nullptr && std::any_of(island->buildingStates.begin(), island->buildingStates.end(),
                                                [&](const BuildingState& s) { return s.id == id; });
    }
};

// Runs one routine over a table: fresh kept saves, one fault, a start, then a save one level
// higher. Expected values cover both halves, what was loaded and what that save left on the disk.
TEST_F(SaveFaultTest, EachFaultLoadsWhatCanBeTrustedKeepsWhatCannotAndSavesWhatIsSafe) {
    using Arrange = std::function<void()>;
    struct Case {
        const char* name;
        Arrange arrange;
        int level;                         // what loads
        const char* island;                // a building the loaded island holds
        const char* kept;                  // the name a kept copy starts with, or none
        // The order matters in the comparison: the island comes before the record. An empty list
        // means that neither file may be written.
        std::vector<std::string> nextSave; // the files the next save writes
        int levelOnDisk;                   // data.dat's level after that save (0: no data.dat readable)
    };
    // Level 7 means the current record was loaded, 6 its previous generation and 1 a new game. The
    // save adds one, so a flipped byte in data.dat gives 6 on load and 7 on disk. Two cases differ
    // because data.dat is not written: with reads failing for good it ends as 0, since it still
    // cannot be read, and with no room for the island it stays at 7.
    const std::vector<Case> cases = {
        {"a read failing once",
         [this] { files.FailReads("data.dat", 1); },
         7,
         "b_now",
         nullptr,
         {"MAP_1.dat", "data.dat"},
         8},
        {"a read failing always: the previous generation is played, nothing is written over the save",
         [this] { files.FailReads("data.dat", -1); },
         6,
         "b_now",
         nullptr,
         {},
         0},
        {"a flipped byte in a member name",
         [] { Flip("data.dat", "level"); },
         6,
         "b_now",
         "data.dat.corrupt-",
         {"MAP_1.dat", "data.dat"},
         7},
        {"a flipped byte in the tutorials",
         [] { Flip("data.dat", "tt1_1_2"); },
         6,
         "b_now",
         "data.dat.corrupt-",
         {"MAP_1.dat", "data.dat"},
         7},
        {"a flipped byte in the trailer",
         [] { Flip("data.dat", "", 1); },
         6,
         "b_now",
         "data.dat.corrupt-",
         {"MAP_1.dat", "data.dat"},
         7},
        {"a flipped byte in the island",
         [] { Flip("MAP_1.dat", "b_now"); },
         7,
         "b_before",
         "MAP_1.dat.corrupt-",
         {"MAP_1.dat", "data.dat"},
         8},
        {"an island file holding another island: kept aside as damaged, its previous generation played",
         [] {
             // This file is whole and decodes; only its content is wrong, island 2 under the name
             // of island 1. A check of the trailer alone would let it pass.
             MapState other = MapState::CreateNew(2);
             other.buildingStates.emplace_back("b_other");
             WriteSealed("MAP_1.dat", engine::JsonRecord::ToJson(other));
         },
         7,
         "b_before",
         "MAP_1.dat.corrupt-",
         {"MAP_1.dat", "data.dat"},
         8},
        {"a save cut short after its island: the island's previous generation goes with the record",
         [this] { WriteKeptSaves(41, 40, 42, 41); },
         7,
         "b_before",
         "MAP_1.dat.ahead-",
         {"MAP_1.dat", "data.dat"},
         8},
        {"a save cut short between the record's renames: both previous generations are played",
         [this] {
             // Deleting data.dat leaves record generation 41. The island at 42 is ahead of it, so
             // it is set aside and its previous generation, 41, is played: level 6 with b_before.
             // In the next case the record is at 40 and both islands, 42 and 41, are ahead; with
             // no match to fall back on, the newest one is played.
             WriteKeptSaves(42, 41, 42, 41);
             engine::DataFolder::Delete("data.dat");
         },
         6,
         "b_before",
         "MAP_1.dat.ahead-",
         {"MAP_1.dat", "data.dat"},
         7},
        {"an island ahead whose previous generation is ahead too: the newest island is played",
         [this] { WriteKeptSaves(40, 39, 42, 41); },
         7,
         "b_now",
         nullptr,
         {"MAP_1.dat", "data.dat"},
         8},
        {"a full disk for the island only: the record waits for it",
         [this] { files.FillDiskFor("MAP_"); },
         7,
         "b_now",
         nullptr,
         {},
         7},
        {"a folder where data.dat should be",
         [] {
             // Both generations have to go, or the previous one would be played at level 6. The
             // inner folder makes data.dat non-empty, so a plain remove could not get rid of it.
             engine::DataFolder::Delete("data.dat");
             engine::DataFolder::Delete("data.dat.prev");
             std::filesystem::create_directories(engine::DataFolder::Root() / "data.dat" / "inside");
         },
         1,
         "",
         "data.dat.corrupt-",
         {"MAP_1.dat", "data.dat"},
         2},
        {"a folder where the island should be",
         [] {
             // Only the island is lost here, so the record still loads at level 7 and is saved as
             // 8.
             engine::DataFolder::Delete("MAP_1.dat");
             engine::DataFolder::Delete("MAP_1.dat.prev");
             std::filesystem::create_directories(engine::DataFolder::Root() / "MAP_1.dat");
         },
         7,
         "",
         "MAP_1.dat.corrupt-",
         {"MAP_1.dat", "data.dat"},
         8},
        {"a damaged save whose previous generation lacks the first tutorial",
         [] {
             // The current record is damaged and the previous one decodes but holds only tt1_1_1,
             // so neither is played. The previous one is set aside under a name of its own,
             // "replaced" and not "corrupt".
             Flip("data.dat", "level");
             GameData record;
             record.level = 6;
             record.tutorials = {"tt1_1_1"};
             WriteSealed("data.dat.prev", engine::JsonRecord::ToJson(record));
         },
         1,
         "",
         "data.dat.prev.replaced-",
         {"MAP_1.dat", "data.dat"},
         2},
        {"a save written before trailers whose tutorials lost the first one",
         [] {
             // The previous generation at level 6 is still in the folder, yet level 1 is expected:
             // a record that can be read but is turned down does not fall back to it.
             GameData record;
             record.level = 7;
             record.tutorials = {"tt1_1_1"};
             WriteGameData(record);
         },
         1,
         "",
         "data.dat.replaced-",
         {"MAP_1.dat", "data.dat"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Faults of the last case are lifted before the kept saves are written, since they would
        // otherwise hit the setup itself. The new fault is arranged after that and before the
        // controller exists, so the first load meets it.
        Empty();
        files.FailReads("", 0);
        files.FillDiskFor("");
        Forget();
        WriteKeptSaves();
        c.arrange();
        controller = std::make_shared<DataController>();
        controller->dataWrappers = {std::make_shared<DataWrapperInfo>()};
        controller->Initialize();
        // The names are dropped here, so that writes made while starting do not count as part of
        // the save checked below.
        Written();

        EXPECT_EQ(DataWrapperInfo::Level(), c.level);
        // An empty string means that no building is expected, as in a new game.
        if (*c.island != '\0') {
            EXPECT_TRUE(IslandHas(c.island));
        }
        if (c.kept != nullptr) {
            EXPECT_EQ(Kept(c.kept).size(), 1u) << "kept, not written over";
        }

        // One level above the loaded one, so the record on disk shows whether this save reached
        // it.
        DataWrapperInfo::SetLevel(DataWrapperInfo::Level() + 1);
        controller->SaveData(true);
        controller->CheckSaveData(true);
        EXPECT_EQ(Written(), c.nextSave);
        Frames(1); // the results come back
        // The fault of the case is still in force here, which is why a record whose reads keep
        // failing counts as 0.
        const auto onDisk = ReadSave<GameData>("data.dat");
        EXPECT_EQ(onDisk ? onDisk->level : 0, c.levelOnDisk);
        if (c.nextSave.empty()) {
            EXPECT_TRUE(controller->shouldSave) << "what was not saved stays to be saved";
        }
        controller.reset();
    }
}

// A damaged record with no readable previous generation starts a new game; the islands of the lost record
// are kept aside beside it before the new game writes its own, over two launches, and the player is told
// once.
TEST_F(SaveFaultTest, ANewGameAfterAnUnreadableRecordKeepsTheIslandsAsideAndTellsThePlayerOnce) {
    WriteKeptSaves();
    Flip("data.dat", "level");
    // With the previous generation damaged as well, no record is left to load and a new game has
    // to start.
    Flip("data.dat.prev", "level");
    int told = 0;
    for (int launch = 0; launch < 2; ++launch) {
        Forget();
        controller = std::make_shared<DataController>();
        controller->dataWrappers = {std::make_shared<DataWrapperInfo>()};
        // Subscribed before Initialize, because the unreadable record is found while loading.
        controller->saveUnreadable.Subscribe([&] { ++told; });
        controller->Initialize();
        // A write keeps a single previous generation, so two saves are enough to push both old
        // islands out of MAP_1.dat and MAP_1.dat.prev unless they were set aside first.
        for (int save = 0; save < 2; ++save) {
            DataWrapperInfo::SetLevel(DataWrapperInfo::Level() + 1);
            controller->SaveData(true);
            controller->CheckSaveData(true);
            Written();
        }
        Frames(1);
        controller.reset();
    }
    EXPECT_EQ(told, 1) << "the second launch reads the new game's record";
    // The prefix also matches the new game's own MAP_1.dat and its previous generation, so only
    // names with the record-unreadable mark are kept.
    std::vector<std::string> kept = Kept("MAP_1.dat");
    std::erase_if(
        kept, [](const std::string& name) { return name.find(".record-unreadable-") == std::string::npos; });
    ASSERT_EQ(kept.size(), 2u) << "the island and its previous generation";
    std::vector<std::string> held;
    for (const std::string& name : kept) {
        const auto island = ReadSave<MapState>(name);
        ASSERT_TRUE(island) << name;
        for (const auto& state : island->buildingStates)
            held.push_back(state.id);
    }
    // Sorted because the folder lists its files in no fixed order.
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<std::string>{"b_before", "b_now"}));
    EXPECT_EQ(Kept("data.dat.corrupt-").size(), 1u);
}

TEST_F(SaveFaultTest, AnIslandSavedThisRunIsReadBackAsWrittenThoughItIsAheadOfTheRecordLoaded) {
    WriteKeptSaves();
    // Record and island share generation 41, so the island is not ahead at start-up and b_now is
    // loaded.
    WriteKeptSaves(41, 40, 41, 40);
    Boot();
    ASSERT_TRUE(IslandHas("b_now"));
    DataWrapperInfo::CurrentMap()->buildingStates.emplace_back("b_later");
    controller->SaveData(true);
    controller->CheckSaveData(true);
    Written();
    Frames(1);
    // A journey away and back reads the island's file again: it is of this run's save, not ahead of it.
    const std::shared_ptr<MapState> back = controller->LoadMapData(1, false);
    ASSERT_TRUE(back);
    EXPECT_TRUE(std::any_of(back->buildingStates.begin(), back->buildingStates.end(),
                            [](const BuildingState& s) { return s.id == "b_later"; }));
    // Had the file been judged against the record loaded at the start, it would have been set
    // aside under this name and b_later lost.
    EXPECT_TRUE(Kept("MAP_1.dat.ahead-").empty());
}

TEST_F(SaveFaultTest, EveryWriteKeepsThePreviousGenerationAndAMissingFileIsReadFromIt) {
    Boot();
    DataWrapperInfo::SetLevel(2);
    controller->SaveData(true);
    controller->CheckSaveData(true);
    Written();
    // A second save is needed: it moves level 2 to data.dat.prev and puts level 3 in data.dat.
    DataWrapperInfo::SetLevel(3);
    controller->SaveData(true);
    controller->CheckSaveData(true);
    Written();
    EXPECT_EQ(ReadSave<GameData>("data.dat")->level, 3);
    EXPECT_EQ(ReadSave<GameData>("data.dat.prev")->level, 2);
    EXPECT_TRUE(ReadSave<MapState>("MAP_1.dat.prev"));

    // A crash between the two renames of a write leaves only the previous generation.
    ASSERT_TRUE(engine::DataFolder::Delete("data.dat"));
    // A second controller stands for the next launch. The writes of the first are finished by now,
    // so none can bring the deleted file back.
    DataController next;
    next.LoadData();
    ASSERT_NE(next.gameData(), nullptr);
    EXPECT_EQ(next.gameData()->level, 2);
    EXPECT_TRUE(log.Contains("data.dat is missing; its previous generation data.dat.prev is read instead"));

    // Forgetting an island and cleaning the saves take the previous generations with them.
    PlayerPrefController::SetCurrentMap(2);
    controller->ResetDataMap(1);
    EXPECT_FALSE(engine::DataFolder::Exists("MAP_1.dat.prev"));
    controller->SaveAllData();
    Written();
    // The previous record is looked for only after the writes are done and a frame has run.
    engine.RunFrames(1);
    EXPECT_FALSE(engine::DataFolder::Exists("data.dat.prev"));
}

TEST_F(SaveFaultTest, ASaveThatCouldNotBeReadIsWrittenAgainOnceTheCloudCopyReplacedIt) {
    WriteKeptSaves();
    // Reads of data.dat fail until lifted, so the game plays the previous generation while a newer
    // save may still lie on the disk. Writing over it could lose level 7 for good.
    files.FailReads("data.dat", -1);
    Boot();
    int held = 0;
    int notSaved = 0;
    controller->saveHeld.Subscribe([&held] { ++held; });
    controller->progressNotSaved.Subscribe([&notSaved] { ++notSaved; });
    DataWrapperInfo::SetLevel(9);
    controller->SaveData(true);
    EXPECT_FALSE(controller->CheckSaveData(true)) << "held: the save that could not be read stays";
    // The repeated check is refused again but must not raise a second notice.
    EXPECT_FALSE(controller->CheckSaveData(true));
    EXPECT_TRUE(log.Contains("is not written this run"));
    EXPECT_EQ(held, 1) << "told once, with its own notice";
    EXPECT_EQ(notSaved, 0) << "not the full disk's";
    files.FailReads("", 0);

    // Discards earlier names, so the next call lists only what SaveAllData wrote.
    Written();
    controller->SaveAllData(); // the player took the cloud copy: it replaces the save that was held
    EXPECT_EQ(Written(), (std::vector<std::string>{"MAP_1.dat", "data.dat"}));
    EXPECT_EQ(ReadSave<GameData>("data.dat")->level, 9);
}

TEST_F(SaveFaultTest, ACloudCopyThatCannotBeWrittenLeavesTheOldSaveUntilItIs) {
    WriteKeptSaves();
    Boot();
    // A leftover island that the cloud copy does not include. It may go only once the copy has
    // reached the disk.
    ASSERT_TRUE(engine::DataFolder::Write("MAP_2.dat", "x"));
    files.readOnly = true;
    DataWrapperInfo::SetLevel(9);
    controller->SaveAllData();
    // Time enough for a try while the disk is read-only; the old record and the leftover island
    // must both outlast it.
    engine.RunSeconds(3);
    EXPECT_TRUE(engine::DataFolder::Exists("MAP_2.dat"))
        << "nothing deleted while the copy is not on the disk";
    EXPECT_NE(ReadSave<GameData>("data.dat")->level, 9);
    files.readOnly = false;
    engine.RunSeconds(10); // the saver tries again
    Written();
    // The old files are checked after one more frame, once the finished write has been taken in.
    engine.RunFrames(1);
    EXPECT_EQ(ReadSave<GameData>("data.dat")->level, 9);
    EXPECT_FALSE(engine::DataFolder::Exists("MAP_2.dat"));
    EXPECT_FALSE(engine::DataFolder::Exists("MAP_1.dat.prev"));
}

TEST_F(SaveFaultTest, FailuresBackOffWithOneErrorAndOneNoticeAndASuccessEndsTheSpell) {
    Boot();
    int notices = 0;
    controller->progressNotSaved.Subscribe([&notices] { ++notices; });
    files.readOnly = true;
    DataWrapperInfo::SetLevel(5);
    controller->SaveData(true);
    engine.RunSeconds(40);
    // The saver's interval, then tries 1, 2, 4, 8 and 16 s apart: at 5, 6, 8, 12, 20 and 36 s. The next
    // waits 30 s, the longest wait.
    EXPECT_EQ(controller->saveFailures(), 6);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Saving data.dat failed"), 1);
    EXPECT_EQ(notices, 1) << "the player is told once";
    files.readOnly = false;
    // The sixth try came at 36 s, so the seventh is due at 66 s. 40 + 31 = 71 s passes it, and
    // with the disk writable again it succeeds.
    engine.RunSeconds(31);
    EXPECT_FALSE(controller->shouldSave);
    EXPECT_EQ(ReadSave<GameData>("data.dat")->level, 5);
    Frames(1); // the write's result comes back
    EXPECT_TRUE(log.Contains("works again after 6 failed attempts"));
}

TEST_F(SaveFaultTest, KeptCopiesNeverTakeTheNameOfAnEarlierOne) {
    for (int i = 0; i < 3; ++i) {
        // Each round leaves preferences that cannot be parsed, and the reload moves them aside.
        // The number in the text shows which round a copy came from: the first gets the bare name,
        // later ones -2 and -3.
        ASSERT_TRUE(
            engine::DataFolder::Write(engine::PlayerPrefs::kFileName, "{ not json " + std::to_string(i)));
        engine::PlayerPrefs::Reload();
    }
    EXPECT_EQ(engine::DataFolder::ReadAll(std::string(engine::PlayerPrefs::kFileName) + ".unreadable"),
              "{ not json 0");
    EXPECT_EQ(engine::DataFolder::ReadAll(std::string(engine::PlayerPrefs::kFileName) + ".unreadable-2"),
              "{ not json 1");
    EXPECT_EQ(engine::DataFolder::ReadAll(std::string(engine::PlayerPrefs::kFileName) + ".unreadable-3"),
              "{ not json 2");
    // Takes the very name the load below would pick, so the new copy has to add -2 and the earlier
    // text stays as it was.
    ASSERT_TRUE(engine::DataFolder::Write("data.dat.corrupt-1767225600", "earlier"));
    ASSERT_TRUE(engine::DataFolder::Write("data.dat", "broken"));
    DataController manager;
    manager.LoadData();
    EXPECT_EQ(engine::DataFolder::ReadAll("data.dat.corrupt-1767225600"), "earlier");
    EXPECT_EQ(engine::DataFolder::ReadAll("data.dat.corrupt-1767225600-2"), "broken");
}

} // namespace
