// A fresh, empty data folder for one test, removed afterwards; the real file system is restored.
#pragma once

#include "engine/io/DataFolder.h"
#include "engine/io/FileSystem.h"
#include "engine/io/OrderedFileWriter.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

// Creates a uniquely named directory under the system's temporary folder and makes it the engine's
// data root for the object's lifetime. The root is shared by the whole process, so only one of
// these should be alive at a time.
class TempDataFolder {
public:
    TempDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "island-data-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        engine::DataFolder::SetRoot(path_);
    }
    ~TempDataFolder() {
        // Queued writes must finish before the file system is switched and the folder deleted
        // beneath them.
        engine::OrderedFileWriter::Instance().WaitUntilIdle();
        engine::FileSystem::SetInstance(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace testsupport
