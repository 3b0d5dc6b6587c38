// Save file writes: made and written on the ordered file writer's worker.
#include "data/save/SaveWriter.h"

#include "data/save/SaveFile.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileSystem.h"
#include "engine/io/OrderedFileWriter.h"

#include <utility>

namespace game {

SaveWriter::~SaveWriter() {
    WaitUntilIdle();
}

bool SaveWriter::WriteNow(const std::string& fileName, std::string json, Completion done,
                          std::string& error) {
    const auto path = engine::DataFolder::Resolve(fileName);
    if (!path) {
        error = "not a path inside the data folder: " + fileName;
        return false;
    }
    auto started = engine::FileSystem::Instance().BeginAtomicWrite(*path, error);
    if (!started) return false;
    engine::OrderedFileWriter::Instance().Write(
        std::move(*started), [json = std::move(json)] { return SaveFile::Encode(json); }, std::move(done));
    return true;
}

void SaveWriter::Write(const Path& path, std::string json, Completion done) {
    engine::OrderedFileWriter::Instance().Write(
        path, [json = std::move(json)] { return SaveFile::Encode(json); }, std::move(done));
}

void SaveWriter::WaitFor(const Path& path) {
    engine::OrderedFileWriter::Instance().WaitFor(path);
}

void SaveWriter::WaitUntilIdle() {
    engine::OrderedFileWriter::Instance().WaitUntilIdle();
}

} // namespace game
