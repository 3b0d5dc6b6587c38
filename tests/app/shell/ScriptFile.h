// A runner script in a temporary file, removed afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace testsupport {

// Writes the text to a uniquely named file and deletes that file in the destructor, so the object
// must outlive the run that reads its path.
class ScriptFile {
public:
    explicit ScriptFile(const std::string& text = {}) {
        std::string pattern = (std::filesystem::temp_directory_path() / "island-script-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) throw std::runtime_error("mkstemp failed");
        ::close(fd);
        path = pattern;
        std::ofstream(path) << text;
    }
    ~ScriptFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    // A copy would delete the file while the other object still names it.
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;

    std::filesystem::path path;
};

} // namespace testsupport
