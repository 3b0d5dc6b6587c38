// The save writer's text buffers: each written text comes back as the next buffer of its own file.
#include "data/save/SaveWriter.h"
#include "data/save/SaveFile.h"
#include "engine/io/DataFolder.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace game;

namespace {

// Writes texts through a SaveWriter and checks which buffers it hands back. A text moves from
// TakeBuffer through Assign into Write, and once WaitUntilIdle returns, its storage can be taken
// again under the same file name. Storage is kept for a limited number of files.
TEST(SaveWriter, AWrittenTextComesBackOnceAsTheNextBufferOfItsOwnFile) {
    testsupport::TempDataFolder folder;
    SaveWriter writer;
    const std::string island(100000, 'i');
    const std::string record(300, 'r');

    engine::TextBuffer first = writer.TakeBuffer("MAP_1.dat");
    EXPECT_EQ(first.capacity(), 0u) << "nothing was written yet";
    first.Assign(island);
    // The address is noted before the move, to recognise the same storage when it returns.
    const char* storage = first.View().data();
    writer.Write(folder.path() / "MAP_1.dat", std::move(first));
    engine::TextBuffer other = writer.TakeBuffer("data.dat");
    other.Assign(record);
    writer.Write(folder.path() / "data.dat", std::move(other));
    // Without this wait the files might not be on disk yet, nor their buffers returned.
    writer.WaitUntilIdle();
    EXPECT_EQ(SaveFile::DecodeSealed(*engine::DataFolder::ReadAll("MAP_1.dat")), island);
    EXPECT_EQ(SaveFile::DecodeSealed(*engine::DataFolder::ReadAll("data.dat")), record);

    engine::TextBuffer again = writer.TakeBuffer("MAP_1.dat");
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(again.View().data(), storage) << "the island's own storage, not the record's";
    EXPECT_GE(again.capacity(), island.size());
    EXPECT_EQ(writer.TakeBuffer("MAP_1.dat").capacity(), 0u) << "handed out once";
    EXPECT_GE(writer.TakeBuffer("data.dat").capacity(), record.size());
}

TEST(SaveWriter, KeepsBuffersForTheFilesWrittenLastOnly) {
    testsupport::TempDataFolder folder;
    SaveWriter writer;
    // Two files too many, so the buffers of MAP_1 and MAP_2, written first, are the ones given up.
    const std::size_t files = SaveWriter::KEPT_BUFFERS + 2;
    for (std::size_t i = 1; i <= files; ++i) {
        engine::TextBuffer text;
        text.Assign(std::string(1000, 'x'));
        writer.Write(folder.path() / ("MAP_" + std::to_string(i) + ".dat"), std::move(text));
    }
    writer.WaitUntilIdle();
    for (std::size_t i = 1; i <= files; ++i) {
        const bool kept = i > files - SaveWriter::KEPT_BUFFERS;
        EXPECT_EQ(writer.TakeBuffer("MAP_" + std::to_string(i) + ".dat").capacity() > 0, kept) << i;
    }
}

} // namespace
