// The background file writer: request order per file, reads and deletes waiting for queued writes.
#include "engine/io/OrderedFileWriter.h"

#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileSystem.h"
#include "engine/scene/MainThreadDispatcher.h"

#include "support/TempDataFolder.h"
#include "support/WriteGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

using engine::DataFolder;
using engine::FileSystem;
using engine::OrderedFileWriter;

// A disk whose writes can be held back at a gate, that records the order in which bytes arrive, and can
// fail the writes whose bytes say so.
class GatedDisk : public FileSystem {
public:
    // The gate comes first, so a held write is neither recorded nor on disk. A write that is made
    // to fail returns before it is recorded, so the order holds only bytes passed on to the real
    // disk.
    bool Write(int handle, std::string_view bytes, std::string& error) override {
        gate.Pass();
        if (bytes.starts_with("fail")) return error = "disk full", false;
        {
            // Writes arrive from the background thread as well as from the test's own. The lock
            // covers only the list and is released before the real write.
            std::lock_guard lock(mutex);
            order.emplace_back(bytes);
        }
        return FileSystem::Write(handle, bytes, error);
    }
    testsupport::WriteGate gate;
    std::mutex mutex;
    std::vector<std::string> order;
};

// The gated disk stands in for the real one throughout each test. Since the disk is a member, it
// has to be taken out before the members are destroyed.
class OrderedFileWriterTest : public ::testing::Test {
protected:
    OrderedFileWriterTest() { FileSystem::SetInstance(&disk); }
    ~OrderedFileWriterTest() override {
        // The order matters: queued writes still use the gated disk, so the queue has to run empty
        // before the disk is swapped out. Completions come last, since finishing writes may post
        // more of them, and those may refer to locals of the finished test.
        OrderedFileWriter::Instance().WaitUntilIdle();
        FileSystem::SetInstance(nullptr);
        engine::MainThreadDispatcher::Instance().Clear();
    }
    testsupport::TempDataFolder folder;
    GatedDisk disk;
    engine::LogCapture log;
};

TEST_F(OrderedFileWriterTest, AReadRightAfterAQueuedWriteReturnsTheNewBytes) {
    ASSERT_TRUE(DataFolder::Write("MAP_1.dat", "old"));
    // The gate closes only after "old" has landed; that write goes through the same disk and would
    // otherwise block the test.
    disk.gate.Hold();
    ASSERT_TRUE(DataFolder::WriteInBackground("MAP_1.dat", "new island"));
    ASSERT_TRUE(disk.gate.WaitUntilWaiting(1)) << "the write is on its way, not landed";
    // The gate has to open before the read. ReadAll waits for the queued write, and with the gate
    // still closed it would wait for good.
    disk.gate.Release();
    EXPECT_EQ(DataFolder::ReadAll("MAP_1.dat"), "new island");
    // A path that leaves the folder is refused in the call itself, without waiting for the queue.
    EXPECT_FALSE(DataFolder::WriteInBackground("../MAP_1.dat", "x"));

    disk.gate.Hold();
    OrderedFileWriter::Instance().Write(*DataFolder::Resolve("MAP_2.dat"), "to be deleted");
    ASSERT_TRUE(disk.gate.WaitUntilWaiting(1));
    disk.gate.Release();
    // Deleting without waiting could remove nothing and then have the queued write create the file
    // afterwards.
    EXPECT_TRUE(DataFolder::Delete("MAP_2.dat"));
    OrderedFileWriter::Instance().WaitUntilIdle();
    EXPECT_FALSE(DataFolder::Exists("MAP_2.dat")) << "the delete waited for the write, so nothing comes back";
}

TEST_F(OrderedFileWriterTest, WritesOfOneFileLandInTheOrderAsked) {
    auto path = *DataFolder::Resolve("MAP_3.dat");
    std::vector<std::string> asked;
    // The first write is held while the rest queue up behind it.
    disk.gate.Hold();
    for (int i = 0; i < 40; ++i) {
        asked.push_back("version " + std::to_string(i));
        OrderedFileWriter::Instance().Write(path, asked.back());
    }
    ASSERT_TRUE(disk.gate.WaitUntilWaiting(1));
    // The held write counts as pending until it has landed, so the number is 40 and not 39.
    EXPECT_EQ(OrderedFileWriter::Instance().Pending(), 40u) << "nothing lands while the first is held";
    disk.gate.Release();
    // This waits for one file only. No other file has writes queued here, so the whole queue is
    // empty afterwards.
    OrderedFileWriter::Instance().WaitFor(path);
    EXPECT_EQ(OrderedFileWriter::Instance().Pending(), 0u);
    // Each of the 40 versions reaches the disk; later writes of a file don't replace earlier ones
    // in the queue.
    EXPECT_EQ(disk.order, asked);
    EXPECT_EQ(DataFolder::ReadAll("MAP_3.dat"), asked.back());
}

TEST_F(OrderedFileWriterTest, CompletionsRunOnTheMainThreadAndFailuresEndTheWrite) {
    ASSERT_TRUE(DataFolder::Write("MAP_4.dat", "good"));
    std::vector<std::pair<bool, std::string>> results;
    std::thread::id mainThread = std::this_thread::get_id();
    // The callback refers to locals of this test and fills the list without a lock, which works
    // because it runs on this thread during the drain.
    auto record = [&](bool ok, const std::string& error) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        results.emplace_back(ok, error);
    };
    // The bytes begin with "fail", which the gated disk answers with "disk full". The second write
    // is for another file and has to succeed in spite of it.
    OrderedFileWriter::Instance().Write(*DataFolder::Resolve("MAP_4.dat"), "fail: no room", record);
    OrderedFileWriter::Instance().Write(*DataFolder::Resolve("MAP_5.dat"), "fine", record);
    // Idle means that the disk work is done. The completions are then still waiting in the
    // dispatcher.
    OrderedFileWriter::Instance().WaitUntilIdle();
    EXPECT_TRUE(results.empty()) << "nothing runs before the main loop drains";
    engine::MainThreadDispatcher::Instance().Drain();
    ASSERT_EQ(results.size(), 2u);
    // The results come in the order of the requests: MAP_4 first, then MAP_5.
    EXPECT_FALSE(results[0].first);
    EXPECT_NE(results[0].second.find("disk full"), std::string::npos);
    EXPECT_TRUE(results[1].first);
    EXPECT_EQ(DataFolder::ReadAll("MAP_4.dat"), "good") << "a failed write leaves the old file";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "MAP_4.dat"), 1);
}

// GCC 12 reports a possible overlap in the string building below (its -Wrestrict and
// -Wstringop-overflow false positives, GCC bug 105329); silenced here only.
#if defined(__GNUC__) && !defined(__clang__) // the two warnings are GCC's own
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
TEST_F(OrderedFileWriterTest, ShutdownFinishesTheQueueAndLaterWritesRunAtOnce) {
    // The test has a writer of its own because a shutdown lasts. Shutting down the shared instance
    // would change how later tests in this process write.
    OrderedFileWriter writer;
    auto path = *DataFolder::Resolve("MAP_6.dat");
    for (int i = 0; i < 10; ++i)
        writer.Write(path, "v" + std::to_string(i));
    // All ten writes finish before this returns, so the file holds the last one, "v9".
    writer.Shutdown();
    EXPECT_EQ(writer.Pending(), 0u);
    EXPECT_EQ(DataFolder::ReadAll("MAP_6.dat"), "v9");
    // No wait stands between this write and the read below, so the call has to land the bytes
    // before it returns.
    writer.Write(path, "after shutdown");
    EXPECT_EQ(DataFolder::ReadAll("MAP_6.dat"), "after shutdown");
    // A second shutdown has to be accepted, also after a write made in between.
    writer.Shutdown();
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TEST_F(OrderedFileWriterTest, EveryWriteHoldsTheOneLock) {
    // This is atomic because the disk sets it during the background write while the test reads it
    // here.
    std::atomic<bool> held{false};
    class LockChecking : public FileSystem {
    public:
        explicit LockChecking(std::atomic<bool>& held)
            : held_(held) {}
        bool Write(int handle, std::string_view bytes, std::string& error) override {
            held_ = !OrderedFileWriter::WriteLock().try_lock();
            if (!held_) OrderedFileWriter::WriteLock().unlock();
            return FileSystem::Write(handle, bytes, error);
        }
        std::atomic<bool>& held_;
    } checking(held);
    FileSystem::SetInstance(&checking);
    OrderedFileWriter::Instance().Write(*DataFolder::Resolve("MAP_7.dat"), "x");
    OrderedFileWriter::Instance().WaitUntilIdle();
    EXPECT_TRUE(held);
    // The checking disk is a local and is gone before the fixture's destructor runs, so the
    // fixture's disk goes back in now. The wait above made sure that no write still uses the other
    // one.
    FileSystem::SetInstance(&disk);
}

} // namespace
