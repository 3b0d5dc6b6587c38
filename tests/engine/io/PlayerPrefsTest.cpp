// Player preferences: typed values, defaults, and a save that a crash cannot break.
#include "engine/io/PlayerPrefs.h"

#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileSystem.h"

#include "support/FailingFileSystem.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

namespace {

using engine::DataFolder;
using engine::FileSystem;
using engine::PlayerPrefs;

class PlayerPrefsTest : public ::testing::Test {
protected:
    // The store is shared by the whole process. The folder member exists before this body runs, so
    // the reload drops values of earlier tests and reads from the new, empty folder.
    PlayerPrefsTest() { PlayerPrefs::Reload(); }
    testsupport::TempDataFolder folder;
    engine::LogCapture log;
};

TEST_F(PlayerPrefsTest, MissingKeysGiveTheDefaultAndReadsWriteNothing) {
    EXPECT_EQ(PlayerPrefs::GetInt("is_accept_privacy", -1), -1);
    // Without a default of its own, a missing integer reads as 0.
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentMap"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("PlayerName", "Survivor"), "Survivor");
    EXPECT_EQ(PlayerPrefs::GetFloat("volume", 0.75f), 0.75f);
    EXPECT_FALSE(PlayerPrefs::HasKey("CurrentMap"));
    // Saving with nothing changed succeeds without creating a file.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(DataFolder::Exists(PlayerPrefs::kFileName));
}

TEST_F(PlayerPrefsTest, ValuesKeepTheirKindAndSurviveASave) {
    PlayerPrefs::SetInt("Notification", 2);
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetString("PlayerName", "Ann|Lee ✓");
    // The explicit length of 3 keeps the zero byte in the middle, which has to survive the file as
    // well.
    PlayerPrefs::SetString("binary", std::string("a\0b", 3));
    PlayerPrefs::SetInt("replaced", 5);
    // A key holds one value of one kind, so the text takes the place of the number 5. The default
    // of -7 below differs from both 5 and 0, so only a real miss can give it.
    PlayerPrefs::SetString("replaced", "now text");
    EXPECT_EQ(PlayerPrefs::GetInt("replaced", -7), -7) << "read as a kind it no longer holds";
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerName", 3), 3);
    ASSERT_TRUE(PlayerPrefs::Save());

    // The reload drops what is in memory, so the values below come from the file.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Notification", 1), 2);
    // This compares for equality, so the text in the file has to carry enough digits to give back
    // the same float.
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Ann|Lee ✓");
    EXPECT_EQ(PlayerPrefs::GetString("binary"), std::string("a\0b", 3));
    EXPECT_EQ(PlayerPrefs::GetString("replaced"), "now text");

    PlayerPrefs::DeleteKey("volume");
    EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
    // Removing keys changes only the memory, as setting them does. It takes the save below to make
    // it last.
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("Notification"));
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerName"));
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreNotOnDisk) {
    PlayerPrefs::SetInt("CurrentMap", 1);
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("CurrentMap"));
}

TEST_F(PlayerPrefsTest, AnInterruptedSaveLeavesTheOldFileReadableAndKeepsTheChangesPending) {
    PlayerPrefs::SetInt("SessionSinceLastSupply", 999);
    ASSERT_TRUE(PlayerPrefs::Save());
    // From here on the file says 999 and the memory says 1000.
    PlayerPrefs::SetInt("SessionSinceLastSupply", 1000);
    // A failed rename is what a process killed between writing the temporary file and renaming it leaves.
    testsupport::FailingFileSystem killed(testsupport::FailingFileSystem::Step::Rename, 1);
    FileSystem::SetInstance(&killed);
    EXPECT_FALSE(PlayerPrefs::Save());
    // The real disk goes back in, so the next save can succeed.
    FileSystem::SetInstance(nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "preferences"), 1);

    EXPECT_EQ(PlayerPrefs::GetInt("SessionSinceLastSupply"), 1000) << "the change is still in memory";
    // A save with nothing to write would return true as well. Only the reload and the 1000 below
    // show that the failed save had left the change marked as unsaved.
    ASSERT_TRUE(PlayerPrefs::Save()) << "and the next save writes it";
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("SessionSinceLastSupply"), 1000);

    PlayerPrefs::SetInt("SessionSinceLastSupply", 1001);
    // The same disk is armed again, so that its next rename fails.
    killed.FailNth(testsupport::FailingFileSystem::Step::Rename, 1);
    FileSystem::SetInstance(&killed);
    EXPECT_FALSE(PlayerPrefs::Save());
    FileSystem::SetInstance(nullptr);
    PlayerPrefs::Reload(); // a restart after the crash
    // 1001 existed only in memory, so the last value saved, 1000, comes back.
    EXPECT_EQ(PlayerPrefs::GetInt("SessionSinceLastSupply"), 1000);
}

TEST_F(PlayerPrefsTest, ASaveThatKeepsFailingIsLoggedOnceUntilItWorksAgain) {
    PlayerPrefs::SetInt("SessionSinceLastSupply", 5);
    testsupport::FailingFileSystem full;
    FileSystem::SetInstance(&full);
    for (int i = 0; i < 4; ++i) {
        // Arming makes one call fail, so it is repeated for each of the four attempts.
        full.FailNth(testsupport::FailingFileSystem::Step::Create, 1);
        EXPECT_FALSE(PlayerPrefs::Save());
    }
    FileSystem::SetInstance(nullptr);
    // Four attempts give a single error line. The later failures are only counted, and the message
    // about the recovery below gives that count.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Saving player preferences failed"), 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(log.Contains("Saving player preferences works again after 4 failed attempts"));
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("SessionSinceLastSupply"), 5);
}

TEST_F(PlayerPrefsTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    std::ofstream(folder.path() / PlayerPrefs::kFileName) << "{ not json";
    // The constructor has already loaded the empty folder, so the file written above is seen only
    // after another reload.
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("anything"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "unreadable"), 1);
    // The bytes are kept unchanged under a second name, so a later save of the empty store can't
    // destroy them.
    EXPECT_EQ(DataFolder::ReadAll(std::string(PlayerPrefs::kFileName) + ".unreadable"), "{ not json");
}

TEST_F(PlayerPrefsTest, ValuesOfTheWrongShapeInTheFileAreSkipped) {
    // The file holds one object for each kind. Every object has one good entry and at least one
    // bad one: 99999999999 is beyond 2147483647, the largest 32-bit integer, and the others are of
    // the wrong type. A bad entry is dropped by itself, without the rest of its object.
    std::ofstream(folder.path() / PlayerPrefs::kFileName)
        << R"({"int":{"ok":3,"big":99999999999,"text":"x"},"float":{"f":1.5,"bad":"y"},"string":{"s":"v","n":1}})";
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("ok"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("big"));
    EXPECT_FALSE(PlayerPrefs::HasKey("text"));
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey("bad"));
    EXPECT_EQ(PlayerPrefs::GetString("s"), "v");
    EXPECT_FALSE(PlayerPrefs::HasKey("n"));
}

TEST_F(PlayerPrefsTest, AnotherDataFolderHasItsOwnPreferences) {
    PlayerPrefs::SetString("PlayerName", "first");
    ASSERT_TRUE(PlayerPrefs::Save());
    {
        // Creating this makes it the data folder. No reload is called, so the store has to notice
        // the change of folder by itself.
        testsupport::TempDataFolder other;
        EXPECT_FALSE(PlayerPrefs::HasKey("PlayerName"));
    }
    // Naming the first folder again brings back the value saved there, again without a reload.
    DataFolder::SetRoot(folder.path());
    EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "first");
}

} // namespace

#include "support/EngineFixture.h"

namespace {

// The engine fixture supplies frames, pausing and quitting, which trigger the saves tested here
// without a call to Save.
class PlayerPrefsAutoSaveTest : public testsupport::EngineFixture {
protected:
    PlayerPrefsAutoSaveTest() { PlayerPrefs::Reload(); }
    // This reads the file itself, because the store would answer from memory and hide a save that
    // has not happened. A missing file and a missing key both give an empty result.
    std::optional<std::int32_t> OnDisk(const char* key) {
        auto text = DataFolder::ReadAll(PlayerPrefs::kFileName);
        if (!text) return std::nullopt;
        auto doc = nlohmann::json::parse(*text);
        // Indexing a missing "int" adds a null to this local copy, and a null contains no key, so
        // a file without integers ends here too.
        if (!doc["int"].contains(key)) return std::nullopt;
        return doc["int"][key].get<std::int32_t>();
    }
    testsupport::TempDataFolder folder;
};

TEST_F(PlayerPrefsAutoSaveTest, ChangesReachTheDiskAtTheEndOfTheFrameAtMostOnceASecond) {
    // The first change is saved at the end of the first frame. The second falls within a second of
    // that save and stays in memory until the engine has run for one more second.
    PlayerPrefs::SetInt("CurrentMap", 1);
    EXPECT_EQ(OnDisk("CurrentMap"), std::nullopt);
    Frames(1);
    EXPECT_EQ(OnDisk("CurrentMap"), 1);
    PlayerPrefs::SetInt("CurrentMap", 2);
    Frames(1);
    EXPECT_EQ(OnDisk("CurrentMap"), 1) << "within a second of the last save";
    engine.RunSeconds(1.0);
    EXPECT_EQ(OnDisk("CurrentMap"), 2);
}

TEST_F(PlayerPrefsAutoSaveTest, PauseAndQuitSaveAtOnce) {
    PlayerPrefs::SetInt("CurrentMap", 1);
    // This frame uses up the save allowed for the current second, so the next change would
    // normally have to wait.
    Frames(1);
    PlayerPrefs::SetInt("CurrentMap", 3);
    // No frame runs between the change and the check, so the pause itself has to save. The same
    // holds for quitting below.
    engine.SetPaused(true);
    EXPECT_EQ(OnDisk("CurrentMap"), 3);
    PlayerPrefs::SetInt("CurrentMap", 4);
    engine.Quit();
    EXPECT_EQ(OnDisk("CurrentMap"), 4);
}

} // namespace
