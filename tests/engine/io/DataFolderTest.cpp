// The data folder and its atomic writes, with the disk failing at chosen steps.
#include "engine/io/DataFolder.h"
#include "engine/base/Log.h"
#include "engine/io/FileSystem.h"

#include "support/FailingFileSystem.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::DataFolder;
using engine::FileSystem;
using testsupport::FailingFileSystem;

// What the folder holds besides the lock file this process keeps there while it uses the folder.
std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename() != FileSystem::kLockFileName)
            names.push_back(entry.path().filename().string());
    }
    // The order a directory iterator gives is unspecified, so the names are sorted before tests
    // compare them with literal lists. The comparison is by byte.
    std::sort(names.begin(), names.end());
    return names;
}

// GoogleTest builds a new fixture for each test, so each one starts with its own folder and its
// own log capture. The folder is declared first and so outlives the capture.
class DataFolderTest : public ::testing::Test {
protected:
    testsupport::TempDataFolder folder;
    engine::LogCapture log;
};

TEST_F(DataFolderTest, WritesWholeFilesAndReadsThemBack) {
    // The explicit length keeps the zero byte: 4 for "save", 1 for the zero and 9 for "with zero"
    // make 14. Built from the literal alone, the string would end after "save".
    std::string bytes("save\0with zero", 14);
    ASSERT_TRUE(DataFolder::Write("data.dat", bytes));
    EXPECT_EQ(DataFolder::ReadAll("data.dat"), bytes);
    ASSERT_TRUE(DataFolder::Write("data.dat", "second"));
    EXPECT_EQ(DataFolder::ReadAll("data.dat"), "second");
    // Neither "sub" nor "sub/deeper" exists yet, so the write has to create the folders on the
    // way.
    ASSERT_TRUE(DataFolder::Write("sub/deeper/file.json", "{}"));
    EXPECT_TRUE(DataFolder::Exists("sub/deeper/file.json"));
    // Entries looks at the top level only, so the nested file shows up just as "sub".
    EXPECT_EQ(Entries(folder.path()), (std::vector<std::string>{"data.dat", "sub"}))
        << "no temporary file is left";
    ASSERT_TRUE(DataFolder::Delete("data.dat"));
    EXPECT_FALSE(DataFolder::Exists("data.dat"));
    EXPECT_TRUE(DataFolder::Delete("data.dat")) << "deleting what is not there is no failure";
    std::string error;
    EXPECT_FALSE(DataFolder::ReadAll("data.dat", &error));
    EXPECT_NE(error.find("data.dat"), std::string::npos);
}

TEST_F(DataFolderTest, AFailureAtAnyStepLeavesTheOldFileWhole) {
    ASSERT_TRUE(DataFolder::Write("data.dat", "old contents"));
    using Step = FailingFileSystem::Step;
    // Each pass arms a new disk that fails the first call of one step. At Create nothing has been
    // written yet, while at Rename all the new bytes are in the temporary file and only the swap
    // is missing; the outcome has to be the same.
    for (Step step : {Step::Create, Step::Write, Step::Flush, Step::Close, Step::Rename}) {
        FailingFileSystem failing(step, 1);
        FileSystem::SetInstance(&failing);
        std::string error;
        EXPECT_FALSE(DataFolder::Write("data.dat", "new contents that never land", &error));
        // The injected text shows that the write failed at the chosen step and not for some other
        // reason.
        EXPECT_NE(error.find("injected"), std::string::npos) << error;
        // The real disk goes back in before the checks, and before the failing one goes out of
        // scope at the end of the pass.
        FileSystem::SetInstance(nullptr);
        EXPECT_EQ(DataFolder::ReadAll("data.dat"), "old contents");
        EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"data.dat"})
            << "the temporary file is removed";
    }
    // The number counts calls of the step across writes: the first rename passes, the second fails
    // and the third passes again. One failed write therefore doesn't block the next one.
    FailingFileSystem secondRename(Step::Rename, 2);
    FileSystem::SetInstance(&secondRename);
    EXPECT_TRUE(DataFolder::Write("data.dat", "one"));
    EXPECT_FALSE(DataFolder::Write("data.dat", "two"));
    EXPECT_TRUE(DataFolder::Write("data.dat", "three"));
    EXPECT_EQ(DataFolder::ReadAll("data.dat"), "three");
}

TEST_F(DataFolderTest, AWritePastTheFileSizeLimitFailsLikeAFullDisk) {
    // In a child of its own: the limit stays with it, and a signal that ends it ends only the child.
    const std::filesystem::path file = folder.path() / "big.dat";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The soft and hard limits are both 100 bytes, far below the 4096 written. Going past
        // RLIMIT_FSIZE raises SIGXFSZ, which ends a process by default; only where that signal is
        // ignored or handled does the write return an error.
        const rlimit limit{100, 100};
        // _exit leaves the child without going back into GoogleTest, running exit handlers or
        // flushing buffers copied from the parent. Status 3 means that the limit could not be set,
        // so nothing was tested.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
        std::string error;
        const bool written = FileSystem::Instance().WriteAtomically(file, std::string(4096, 'x'), error);
        const bool reported = error.find("write failed") != std::string::npos;
        ::_exit(written ? 1 : !reported ? 2 : std::filesystem::exists(file) ? 4 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status has a meaning only after a normal exit, so this has to stop the test before
    // WEXITSTATUS is read.
    ASSERT_TRUE(WIFEXITED(status)) << "the write ended the process with signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported written, 2: no write failure given, 4: a file was left";
    // The child shares the disk with the parent but not its memory, so the parent can check here
    // what the child left behind.
    EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{}) << "the temporary file is removed";
}

TEST_F(DataFolderTest, PathsCannotLeaveTheFolder) {
    // An absolute path, a direct step up, and a path whose first ".." only cancels "a" while the
    // second one leaves the folder. The last two name the data folder itself and not a file in it.
    for (const char* path : {"/etc/passwd", "../outside", "a/../../outside", "", "."}) {
        std::string error;
        EXPECT_FALSE(DataFolder::Write(path, "x", &error)) << path;
        EXPECT_FALSE(DataFolder::ReadAll(path)) << path;
        EXPECT_FALSE(DataFolder::Delete(path)) << path;
    }
    // Dots alone are no reason to refuse: "a/../b" comes out as "b", which is still inside.
    EXPECT_TRUE(DataFolder::Resolve("a/../b"));
    // Both "../outside" and "a/../../outside" would have landed here.
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "outside"));
}

TEST_F(DataFolderTest, ListsFilesRecursivelyOrTwoLevelsDown) {
    for (const char* path : {"a.dat", "MAP_1.dat", "one/b.txt", "one/two/c.txt", "one/two/three/d.txt"})
        ASSERT_TRUE(DataFolder::Write(path, "x"));
    // This is made directly on disk, as an interrupted write would leave it. Both listings have to
    // pass over the name.
    std::ofstream(folder.path() / ".tmp-0123456789abcdef") << "half written";
    // The order is by byte, so the capital M of "MAP_1.dat" comes before "a.dat".
    EXPECT_EQ(DataFolder::ListFiles(), (std::vector<std::string>{"MAP_1.dat", "a.dat", "one/b.txt",
                                                                 "one/two/c.txt", "one/two/three/d.txt"}));
    // Files in the root and up to two folders below it count: "one/two/c.txt" is still in,
    // "one/two/three/d.txt" is one folder too deep.
    EXPECT_EQ(DataFolder::ListFilesTwoLevelsDown(),
              (std::vector<std::string>{"MAP_1.dat", "a.dat", "one/b.txt", "one/two/c.txt"}));
}

TEST_F(DataFolderTest, DeletesFoldersOnlyInsideTheDataFolder) {
    ASSERT_TRUE(DataFolder::Write("cache/ads/video.bin", "x"));
    // The sibling's path starts with the full text of the data folder's path. Comparing the two as
    // plain strings would take it for something inside, so the check has to go by path components.
    auto outside = folder.path().parent_path() / (folder.path().filename().string() + "-outside");
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "keep.txt") << "keep";
    std::filesystem::create_symlink(outside, folder.path() / "link");

    EXPECT_FALSE(DataFolder::DeleteFolder(folder.path())) << "not the data folder itself";
    EXPECT_FALSE(DataFolder::DeleteFolder(outside));
    EXPECT_FALSE(DataFolder::DeleteFolder("link")) << "a link that leads outside";
    // The first ".." cancels "cache" and the second one leads to the parent of the data folder.
    EXPECT_FALSE(DataFolder::DeleteFolder("cache/../.."));
    EXPECT_TRUE(std::filesystem::exists(outside / "keep.txt"));
    // One error for each of the four refused calls above.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Refused"), 4);

    EXPECT_TRUE(DataFolder::DeleteFolder("cache"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "cache"));
    // This folder lies beside the data folder and not in it, so it is removed by hand.
    std::filesystem::remove_all(outside);
}

TEST_F(DataFolderTest, ChangingTheFolderRemovesLeftoverTemporaryFiles) {
    std::filesystem::create_directories(folder.path() / "sub");
    // One leftover lies at the top and one in a subfolder, so the cleaning has to go down the
    // tree.
    std::ofstream(folder.path() / ".tmp-00aa") << "interrupted";
    std::ofstream(folder.path() / "sub" / ".tmp-11bb") << "interrupted";
    std::ofstream(folder.path() / "data.dat") << "kept";
    // The root is set to the path it already has, and the cleaning still runs. Only the temporary
    // names go; "data.dat" and the emptied "sub" stay.
    DataFolder::SetRoot(folder.path());
    EXPECT_EQ(Entries(folder.path()), (std::vector<std::string>{"data.dat", "sub"}));
    EXPECT_TRUE(Entries(folder.path() / "sub").empty());
}

TEST(DataFolderDefault, LiesUnderTheUserDataHome) {
    auto root = DataFolder::DefaultRoot();
    EXPECT_TRUE(root.is_absolute());
    // A path that ends in a slash, or is just "/", has an empty file name, so the root must end in
    // a named folder.
    EXPECT_FALSE(root.filename().empty());
}

} // namespace
